#include "store/UserCards.h"

#include "store/ExpenseDAO.h"
#include "store/QuilletStatements.h"
#include "store/QuilletTables.h"
#include "store/StoreStatement.h"
#include "store/StoreTransaction.h"

#include <sqlite3.h>

UserCards::UserCards(ExpenseDAO& store) : store_(store) {}

std::optional<std::int32_t> UserCards::find(std::u16string_view name)
{
    sqlite3* db = store_.db_;
    const std::optional<bool> table = QuilletTables::tableExistsForRead(db, "user_card");
    if (!table)
        return std::nullopt;
    if (!*table)
        return std::nullopt;
    StoreStatement select(db, QuilletStatements::kFindUserCard);
    select.bindText(1, name);
    const int step = select.step();
    if (step == SQLITE_ROW)
        return select.columnInt(0);
    if (step != SQLITE_DONE)
        writeStoreErrorBlock(db, kSelectTag);
    return std::nullopt;
}

std::optional<std::int32_t> UserCards::cardTypeFor(std::u16string_view name)
{
    if (name.empty())
        return std::nullopt;
    if (const std::optional<std::int32_t> known = find(name))
        return known;
    sqlite3* db = store_.db_;
    StoreTransaction transaction(db, kInsertTag);
    if (!transaction.begun())
        return std::nullopt;
    if (!QuilletTables::bringUpToDate(db)) {
        transaction.fail();
        return std::nullopt;
    }
    StoreStatement insert(db, QuilletStatements::kAddUserCard);
    insert.bindText(1, name);
    insert.bindInt(2, kFirstUserCardType);
    if (insert.step() != SQLITE_DONE) {
        transaction.fail();
        return std::nullopt;
    }
    insert.release();
    StoreStatement select(db, QuilletStatements::kFindUserCard);
    select.bindText(1, name);
    if (select.step() != SQLITE_ROW) {
        transaction.fail();
        return std::nullopt;
    }
    const std::int32_t cardType = select.columnInt(0);
    select.release();
    if (!transaction.commit())
        return std::nullopt;
    return cardType;
}

std::u16string UserCards::nameOf(std::int32_t cardType)
{
    sqlite3* db = store_.db_;
    if (QuilletTables::tableExists(db, "user_card").value_or(false) == false)
        return {};
    StoreStatement select(db, QuilletStatements::kUserCardName);
    select.bindInt(1, cardType);
    if (select.step() != SQLITE_ROW)
        return {};
    return std::u16string(select.columnText(0));
}

bool UserCards::list(const std::function<void(const UserCard& card)>& callback)
{
    sqlite3* db = store_.db_;
    const std::optional<bool> table = QuilletTables::tableExistsForRead(db, "user_card");
    if (!table)
        return false;
    if (!*table)
        return true;
    StoreStatement select(db, QuilletStatements::kUserCardList);
    int step;
    while ((step = select.step()) == SQLITE_ROW)
        callback(UserCard{select.columnInt(0), std::u16string(select.columnText(1))});
    if (step != SQLITE_DONE)
        writeStoreErrorBlock(db, kSelectTag);
    return step == SQLITE_DONE;
}
