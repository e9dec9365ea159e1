#pragma once
// The terms of an expense (cards/ExpenseTerms.h: instalment months, foreign amount) in Quillet's
// own table expense_terms, written when the expense is stored.

#include "cards/ExpenseTerms.h"
#include "store/ExpenseRecord.h"

#include <cstdint>

class QuilletSession;

// Keeps the terms of an expense; an expense with none (a lump sum in won) gets no row. false when
// the statement failed.
bool saveExpenseTerms(QuilletSession& session, std::int64_t expenseId, const ExpenseTerms& terms);

// Reads the terms of a just-inserted expense from its text and keeps them, inside the caller's
// transaction and a savepoint of its own: a failure leaves the expense stored without terms and
// writes a trace line, since an expense must never be lost to its terms. With a file whose tables
// are older than the terms (the entry's plain insert) nothing is written.
void recordNewExpenseTerms(QuilletSession& session, std::int64_t expenseId, const ExpenseRecord& record);
