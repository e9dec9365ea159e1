#pragma once
// Whether a card payment read from the phone is already in data.db.
//
// A payment whose message an expense came from (present or in the trash) is stored, whatever the
// user has corrected in that expense since: the message is the payment's identity. For expenses
// that do not know their message (stored before origins were kept, or typed by hand) the older
// rule holds: such an expense of the same day, card type, amount (sign included) and shop name
// stands for the payment; the time of day, the expense type and the message text play no part.
//
// Every check can fail (another program holding data.db's lock past the busy wait): the answer is
// then CheckFailed, never "not stored", so that nobody stores a payment on a guess.

#include "store/ExpenseRecord.h"
#include "store/MessageOrigin.h"
#include "store/StoreRecords.h"

#include <functional>
#include <optional>

class ExpenseDAO;

enum class StoredState {
    NotStored,
    Stored,
    CheckFailed,
};

// The number of stored expenses a query matches; nothing when the count failed.
using ExpenseCounter = std::function<std::optional<int>(const ExpenseQuery& query)>;
// Whether an expense, present or in the trash, came from the message; nothing when the check failed.
using MessageLookup = std::function<std::optional<bool>(const MessageOrigin& origin)>;

// The two checks of the rule (ExpenseDAO's, or the book's document in front of them).
struct StoredChecks {
    MessageLookup cameFromMessage;
    ExpenseCounter countWithoutOrigin; // day/card/amount/shop over expenses without an origin
};

// The checks over a store: hasExpenseFromMessage and countExpensesWithoutOrigin.
StoredChecks storedChecksOf(ExpenseDAO& store);

// Both bounds the first 10 characters of expenseTime (the whole text when it is shorter); card
// type, amount and shop copied from the record.
ExpenseQuery duplicateQueryOf(const ExpenseRecord& record);

// The day/card/amount/shop rule alone: Stored when count finds one or more expenses for
// duplicateQueryOf(record); CheckFailed when the count failed or there is none to ask.
StoredState storedStateByKey(const ExpenseRecord& record, const ExpenseCounter& count);

// The whole rule for a payment read from the message origin.
StoredState storedStateOf(const ExpenseRecord& record, const MessageOrigin& origin, const StoredChecks& checks);
