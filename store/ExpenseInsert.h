#pragma once
// The one binding of a new expense to ExpenseStatements::kInsertExpense, shared by the plain insert
// and the insert that records the expense's message.

#include "platform/FixedText.h"
#include "store/ExpenseRecord.h"
#include "store/StoreStatement.h"

inline void bindNewExpense(StoreStatement& insert, const ExpenseRecord& record)
{
    insert.bindText(1, textOf(record.expenseTime));
    insert.bindInt(2, record.cardType);
    insert.bindInt(3, record.expenseType);
    insert.bindInt64(4, record.amount);
    insert.bindText(5, textOf(record.message));
    insert.bindText(6, textOf(record.storeName));
}
