#include "store/DuplicateRule.h"

#include "platform/FixedText.h"

ExpenseQuery duplicateQueryOf(const ExpenseRecord& record)
{
    ExpenseQuery query{};
    const std::u16string_view day = textOf(record.expenseTime).substr(0, 10);
    copyText(query.fromDate, day);
    copyText(query.toDate, day);
    query.cardType = record.cardType;
    query.amount = record.amount;
    copyText(query.storeName, textOf(record.storeName));
    return query;
}

bool isAlreadyStored(const ExpenseRecord& record, const ExpenseCounter& count)
{
    return count && count(duplicateQueryOf(record)) >= 1;
}
