#pragma once
// One expense: a plain record of fixed-width UTF-16 texts and 32-bit integers, copied by value.
// Creating one with `ExpenseRecord record{};` clears every field; callers hand the parser and the
// store cleared records so that nothing of an earlier expense carries over.

#include <cstdint>

struct ExpenseRecord {
    std::int32_t id;            // key of the row in the expense table
    char16_t expenseTime[20];   // YYYY-MM-DD HH:MM:SS
    std::int32_t cardType;      // row of g_cardTypeNames
    std::int32_t expenseType;   // 0 approval, 1 cancellation of an approval
    std::int32_t count;         // summary rows only
    std::int32_t amount;        // won; negative for a cancellation
    char16_t message[600];      // the message text as received
    char16_t storeName[100];    // the shop
    char16_t billDate[8];       // YYYY-MM, summary rows only
};

enum ExpenseType : std::int32_t {
    kExpenseApproval = 0,
    kExpenseCancellation = 1,
};
