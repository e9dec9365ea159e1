#pragma once
// Records that cross the store's interface besides ExpenseRecord.

#include "store/ExpenseRecord.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ConfigurationRecord {
    std::int32_t autoRunType; // 0: the watcher restarts the book after each stored expense
    std::int32_t deviceType;  // row of the device table of the message store
};

// What the programs go by when data.db gives no configuration they can use: the later phone model
// (deviceType 1, T*OMNIA II), and no automatic restart of the book (autoRunType 1), since a
// restart ends a book the user may be typing in. The delivered row holds the same values.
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

// One group of the summary: a card and a month, how many expenses it holds and their signed sum.
// The sum has 64 bits: two payments of a card in one month can pass the 32-bit range that one
// payment's amount keeps to.
struct ExpenseSummaryRow {
    std::int32_t cardType;
    char16_t billDate[8]; // YYYY-MM
    std::int32_t count;
    std::int64_t amount;
};

// The row routine of the summary: one group, no result; it carries its own context as well.
using ExpenseSummaryCallback = std::function<void(const ExpenseSummaryRow& row)>;

// A deleted expense in the trash: the expense as it was (signed amount, its id kept), when it was
// deleted (YYYY-MM-DD HH:MM:SS, local time) and whether it knows the message it came from.
struct TrashRow {
    ExpenseRecord record;
    std::u16string deletedAt;
    bool hasOrigin;
};

// The row routine of the trash list.
using TrashRowCallback = std::function<void(const TrashRow& row)>;

// One message that more than one present expense came from: stored twice by programs racing each
// other before the store decided inside its write. Ids in the order they were stored.
struct SharedMessage {
    std::u16string sender;
    std::u16string receivedAt;
    std::u16string message; // the first expense's message text
    std::vector<std::int32_t> expenseIds;
};

// The outcome of a write that names one expense by its id.
enum class ExpenseWrite {
    Done,
    NotFound, // no expense (or, for a restore, no trashed expense) has that id; nothing changed
    Failed,   // the store refused; nothing changed (the error block says why)
};
