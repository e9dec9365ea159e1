#pragma once
// Records that cross the store's interface besides ExpenseRecord.

#include "parser/ExpenseRecord.h"

#include <cstdint>

struct ConfigurationRecord {
    std::int32_t autoRunType; // 0: the watcher restarts the book after each stored expense
    std::int32_t deviceType;  // row of the device table of the message store
};

// The filter of the count, detail-list and summary operations.
struct ExpenseQuery {
    char16_t fromDate[20];   // YYYY-MM-DD, inclusive
    char16_t toDate[20];     // YYYY-MM-DD, inclusive
    std::int32_t cardType;   // negative: every card (detail list and summary only)
    std::int32_t amount;     // count only
    char16_t storeName[100]; // count only
};

// The row routine of the list operations: one record by value, no context, no result.
using ExpenseRowCallback = void (*)(ExpenseRecord record);
