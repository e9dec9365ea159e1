#include "store/DuplicateRule.h"

#include "platform/FixedText.h"
#include "store/ExpenseDAO.h"

StoredChecks storedChecksOf(ExpenseDAO& store)
{
    return {
        [&store](const MessageOrigin& origin) { return store.hasExpenseFromMessage(origin); },
        [&store](const ExpenseQuery& query) { return store.countExpensesWithoutOrigin(query); },
    };
}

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

StoredState storedStateByKey(const ExpenseRecord& record, const ExpenseCounter& count)
{
    if (!count)
        return StoredState::CheckFailed;
    const std::optional<int> found = count(duplicateQueryOf(record));
    if (!found)
        return StoredState::CheckFailed;
    return *found >= 1 ? StoredState::Stored : StoredState::NotStored;
}

StoredState storedStateOf(const ExpenseRecord& record, const MessageOrigin& origin, const StoredChecks& checks)
{
    if (!checks.cameFromMessage)
        return StoredState::CheckFailed;
    const std::optional<bool> taken = checks.cameFromMessage(origin);
    if (!taken)
        return StoredState::CheckFailed;
    if (*taken)
        return StoredState::Stored;
    return storedStateByKey(record, checks.countWithoutOrigin);
}
