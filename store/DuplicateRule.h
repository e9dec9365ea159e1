#pragma once
// Whether a card payment read from the phone is already in data.db. A payment counts as stored
// when data.db holds an expense of the same day, card type, amount (sign included) and shop name;
// the time of day, the expense type and the message text play no part. So two payments of the same
// amount at the same shop with the same card on one day are one payment for this rule, and a
// payment typed in by hand hides the message it came from, whatever time was typed.

#include "store/ExpenseRecord.h"
#include "store/StoreRecords.h"

#include <functional>

// The number of stored expenses a query matches (ExpenseDAO::getExpenseDetailListCount or the
// book's document in front of it).
using ExpenseCounter = std::function<int(const ExpenseQuery& query)>;

// Both bounds the first 10 characters of expenseTime (the whole text when it is shorter); card
// type, amount and shop copied from the record.
ExpenseQuery duplicateQueryOf(const ExpenseRecord& record);

// true when count finds one or more expenses for duplicateQueryOf(record).
bool isAlreadyStored(const ExpenseRecord& record, const ExpenseCounter& count);
