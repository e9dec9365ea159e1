#pragma once
// The list's two row routines. The store hands rows to a plain function without a context
// argument, so the routines reach the list through references set once, when the one list view
// is first updated, and valid for the rest of the run.

#include "parser/ExpenseRecord.h"
#include "store/StoreRecords.h"

#include <cstdint>

class CQuilletDoc;
class ExpenseListModel;

void attachListRowRoutines(CQuilletDoc* document, std::int64_t* total, ExpenseListModel* list);

// Called before each detail query: the rows of one query all compare with the same day, so a
// query that runs across midnight does not show some of a day's expenses by time and others by
// date (and the clock is read once, not once per row).
void beginDetailRows();

// One expense: time of day (today) or month-day, card and shop cut to 5 characters, amount, id.
void detailRowRoutine(ExpenseRecord record);
// One card and month: card name, "YYYY년 MM월", "N 건", the month's sum.
void summaryRowRoutine(ExpenseSummaryRow row);
