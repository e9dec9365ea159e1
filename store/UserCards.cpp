/*
 * Translates between the names of the user's cards and their indexes in user_card. cardTypeFor()
 * tries find() first and otherwise inserts the name and reads its index back within one
 * transaction, so that an index is handed out only once its row is committed. nameOf() goes from
 * index to name.
 */
#include "store/UserCards.h"

#include "store/QuilletStatements.h"
#include "store/StoreTransaction.h"

UserCards::UserCards(ExpenseDAO& store) : session_(store) {}

std::optional<std::int32_t> UserCards::find(std::u16string_view name)
{
    SessionStatement select = session_.selectFrom("user_card", QuilletStatements::kFindUserCard);
    select.bindText(1, name);
    // A missing row is an ordinary answer here; optional() gives nothing both for that and for a
    // failed read.
    return select.first([](StoreStatement& row) { return row.columnInt(0); }).optional();
}

std::optional<std::int32_t> UserCards::cardTypeFor(std::u16string_view name)
{
    if (name.empty())
        return std::nullopt;
    if (const std::optional<std::int32_t> known = find(name))
        return known;
    StoreTransaction transaction = session_.write(kInsertTag);
    if (!transaction.begun())
        return std::nullopt;
    SessionStatement insert = transaction.statement(QuilletStatements::kAddUserCard);
    insert.bindText(1, name);
    // This is where the indexes start, not necessarily the index of this card, which is why the
    // row is read back by name below.
    insert.bindInt(2, kFirstUserCardType);
    if (insert.run().failed())
        return std::nullopt;
    insert.release();
    SessionStatement select = transaction.statement(QuilletStatements::kFindUserCard);
    select.bindText(1, name);
    const StoreResult<std::int32_t> cardType = select.one([](StoreStatement& row) { return row.columnInt(0); });
    if (cardType.failed())
        return std::nullopt;
    select.release();
    if (!transaction.commit())
        return std::nullopt;
    return *cardType;
}

std::u16string UserCards::nameOf(std::int32_t cardType)
{
    // Without the table no index has a name, so the select is not prepared.
    if (!session_.hasTableQuietly("user_card").value_or(false))
        return {};
    SessionStatement select = session_.quiet(QuilletStatements::kUserCardName);
    select.bindInt(1, cardType);
    return select.first([](StoreStatement& row) { return std::u16string(row.columnText(0)); }).value_or({});
}

bool UserCards::list(const std::function<void(const UserCard& card)>& callback)
{
    return session_.selectFrom("user_card", QuilletStatements::kUserCardList).each([&callback](StoreStatement& row) {
        callback(UserCard{row.columnInt(0), std::u16string(row.columnText(1))});
    });
}
