#include "store/CategoryStoreParts.h"

#include "store/QuilletTables.h"

#include <sqlite3.h>

namespace {

constexpr std::u16string_view kIdOfName = u"select id from category where name = ?";
constexpr std::u16string_view kShopOf = u"select storeName from expense where id = ?";

} // namespace

namespace CategoryStore {

CategoryEdit edit(CategoryEdit::Status status, std::u16string problem)
{
    CategoryEdit result;
    result.status = status;
    result.problem = std::move(problem);
    return result;
}

CategoryEdit failed()
{
    return edit(CategoryEdit::Status::Failed);
}

IdLookup idOfCategory(sqlite3* db, std::u16string_view name)
{
    StoreStatement select(db, kIdOfName);
    select.bindText(1, name);
    const int step = select.step();
    if (step == SQLITE_ROW)
        return {true, select.columnInt64(0)};
    if (step == SQLITE_DONE)
        return {true, std::nullopt};
    writeStoreErrorBlock(db, kSelectTag);
    return {};
}

std::optional<bool> hasCategoryTables(sqlite3* db)
{
    const std::optional<bool> found = QuilletTables::tableExists(db, "expense_category");
    if (!found)
        writeStoreErrorBlock(db, kSelectTag);
    return found;
}

bool runDone(StoreStatement& statement)
{
    return statement.step() == SQLITE_DONE;
}

ShopLookup shopOf(sqlite3* db, std::int32_t expenseId)
{
    StoreStatement select(db, kShopOf);
    select.bindInt(1, expenseId);
    const int step = select.step();
    if (step == SQLITE_ROW)
        return {true, std::u16string(select.columnText(0))};
    if (step == SQLITE_DONE)
        return {true, std::nullopt};
    writeStoreErrorBlock(db, kSelectTag);
    return {};
}

} // namespace CategoryStore
