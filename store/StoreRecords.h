#pragma once
// Records that cross the store's interface besides ExpenseRecord.

#include "store/ExpenseRecord.h"

#include <cstdint>
#include <functional>

struct ConfigurationRecord {
    std::int32_t autoRunType; // 0: the watcher restarts the book after each stored expense
    std::int32_t deviceType;  // row of the device table of the message store
};

// The configuration row of the delivered data.db, and what both programs assume when they cannot
// read one: no automatic restart of the book (a restart ends a book the user may be typing in),
// and the later phone model, T*OMNIA II.
inline constexpr ConfigurationRecord kDefaultConfiguration{1, 1};

// The filter of the count, detail-list and summary operations.
struct ExpenseQuery {
    char16_t fromDate[20];   // YYYY-MM-DD, inclusive
    char16_t toDate[20];     // YYYY-MM-DD, inclusive
    std::int32_t cardType;   // negative: every card (detail list and summary only)
    std::int32_t amount;     // count only
    char16_t storeName[100]; // count only
};

// The row routine of the list operations: one record, no result. The record is the operation's
// own for that row only (a routine keeps a copy if it wants one); the routine carries its own
// context (a lambda's captures), so a caller never needs a global to collect the rows.
using ExpenseRowCallback = std::function<void(const ExpenseRecord& record)>;
