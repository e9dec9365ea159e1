#pragma once
// The rows of the expense table as the store's reads give them (store/ only): the columns id,
// expenseTime, cardType, expenseType, amount, message, storeName in that order, and the summary's
// cardType, billDate, count, amount. The delivered statements and the reads over Quillet's own
// tables that list expenses share them.

#include "store/ExpenseRecord.h"
#include "store/StoreRecords.h"
#include "store/StoreStatement.h"

// Writes every field of the record from the columns starting at 0.
void readExpenseColumns(StoreStatement& row, ExpenseRecord& record);

ExpenseSummaryRow summaryRowOf(StoreStatement& row);
