/*
 * Copies the current row of a stepped select into the program's records by column position, so a
 * select read through these functions must list its columns in exactly this order.
 */
#include "store/ExpenseRows.h"

#include "platform/FixedText.h"

void readExpenseColumns(StoreStatement& row, ExpenseRecord& record)
{
    record.id = row.columnInt(0);
    copyText(record.expenseTime, row.columnText(1));
    record.cardType = row.columnInt(2);
    record.expenseType = row.columnInt(3);
    record.amount = row.columnInt(4);
    copyText(record.message, row.columnText(5));
    copyText(record.storeName, row.columnText(6));
}

ExpenseSummaryRow summaryRowOf(StoreStatement& row)
{
    ExpenseSummaryRow summary{};
    summary.cardType = row.columnInt(0);
    copyText(summary.billDate, row.columnText(1));
    summary.count = row.columnInt(2);
    // Read as 64 bits, since a sum of 32-bit amounts can outgrow 32 bits.
    summary.amount = row.columnInt64(3);
    return summary;
}
