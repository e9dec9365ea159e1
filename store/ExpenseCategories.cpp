#include "store/ExpenseCategories.h"

#include "categories/CategoryNames.h"
#include "platform/DebugTrace.h"
#include "platform/FixedText.h"
#include "store/CategoryStoreParts.h"
#include "store/QuilletTables.h"
#include "store/StoreStatement.h"
#include "store/StoreTransaction.h"
#include "store/StoredCategoriser.h"

#include <sqlite3.h>

using namespace CategoryStore;

namespace {

constexpr std::u16string_view kList = u"select id, name, defaultName from category order by position, id";
constexpr std::u16string_view kAddCategory =
    u"insert into category (name, position) values (?, (select coalesce(max(position), 0) + 1 from category))";
constexpr std::u16string_view kRename = u"update category set name = ?2 where id = ?1";
// The expenses of a removed category: the automatic ones lose their row (미분류, open to the next
// automatic answer), the user's own stay the user's, as 미분류.
constexpr std::u16string_view kCountOfCategory =
    u"select count(*) from expense_category c join expense e on e.id = c.expenseId where c.categoryId = ?";
constexpr std::u16string_view kDropAutomaticOfCategory =
    u"delete from expense_category where categoryId = ? and source <> 0";
constexpr std::u16string_view kUserOfCategoryToNone =
    u"update expense_category set categoryId = null where categoryId = ? and source = 0";
constexpr std::u16string_view kDropRulesOfCategory = u"delete from category_rule where categoryId = ?";
constexpr std::u16string_view kDropMemoryOfCategory = u"delete from shop_memory where categoryId = ?";
constexpr std::u16string_view kDropCategory = u"delete from category where id = ?";

// What is wrong with a name for a new or renamed category, or nothing.
std::optional<std::u16string> nameProblem(std::u16string_view name)
{
    if (name.empty())
        return u"분류 이름이 비어 있습니다.";
    if (name == kUncategorised)
        return u"미분류는 따로 만들 수 없습니다.";
    if (name.size() > 30)
        return u"분류 이름은 30자까지입니다.";
    return std::nullopt;
}

} // namespace

std::optional<std::vector<CategoryEntry>> ExpenseCategories::categories()
{
    const std::optional<bool> tables = hasCategoryTables(store_.db_);
    if (!tables)
        return std::nullopt;
    std::vector<CategoryEntry> list;
    if (!*tables) {
        for (const std::u16string_view name : defaultCategoryNames())
            list.push_back({0, std::u16string(name), std::u16string(name)});
        return list;
    }
    StoreStatement select(store_.db_, kList);
    int step;
    while ((step = select.step()) == SQLITE_ROW)
        list.push_back({select.columnInt64(0), std::u16string(select.columnText(1)), std::u16string(select.columnText(2))});
    if (step != SQLITE_DONE) {
        writeStoreErrorBlock(store_.db_, kSelectTag);
        return std::nullopt;
    }
    return list;
}

CategoryEdit ExpenseCategories::addCategory(std::u16string_view name)
{
    if (const auto problem = nameProblem(name))
        return edit(CategoryEdit::Status::Refused, *problem);
    sqlite3* db = store_.db_;
    StoreTransaction transaction(db, kInsertTag);
    if (!transaction.begun())
        return failed();
    if (!QuilletTables::bringUpToDate(db)) {
        transaction.fail();
        return failed();
    }
    const IdLookup existing = idOfCategory(db, name);
    if (!existing.ok)
        return failed();
    if (existing.id)
        return edit(CategoryEdit::Status::Refused, u"이미 있는 분류입니다: " + std::u16string(name));
    StoreStatement insert(db, kAddCategory);
    insert.bindText(1, name);
    if (!runDone(insert)) {
        transaction.fail();
        return failed();
    }
    CategoryEdit result = edit(CategoryEdit::Status::Done);
    result.id = sqlite3_last_insert_rowid(db);
    insert.release();
    if (!transaction.commit())
        return failed();
    DebugTrace(u"ExpenseCategories::addCategory");
    return result;
}

CategoryEdit ExpenseCategories::renameCategory(std::u16string_view from, std::u16string_view to)
{
    if (from == kUncategorised)
        return edit(CategoryEdit::Status::Refused, u"미분류는 이름을 바꿀 수 없습니다.");
    if (const auto problem = nameProblem(to))
        return edit(CategoryEdit::Status::Refused, *problem);
    sqlite3* db = store_.db_;
    StoreTransaction transaction(db, kModifyTag);
    if (!transaction.begun())
        return failed();
    if (!QuilletTables::bringUpToDate(db)) {
        transaction.fail();
        return failed();
    }
    const IdLookup source = idOfCategory(db, from);
    const IdLookup target = idOfCategory(db, to);
    if (!source.ok || !target.ok)
        return failed();
    if (!source.id)
        return edit(CategoryEdit::Status::NotFound, u"없는 분류입니다: " + std::u16string(from));
    if (target.id && *target.id != *source.id)
        return edit(CategoryEdit::Status::Refused, u"이미 있는 분류입니다: " + std::u16string(to));
    StoreStatement rename(db, kRename);
    rename.bindInt64(1, *source.id);
    rename.bindText(2, to);
    if (!runDone(rename)) {
        transaction.fail();
        return failed();
    }
    rename.release();
    if (!transaction.commit())
        return failed();
    DebugTrace(u"ExpenseCategories::renameCategory");
    CategoryEdit result = edit(CategoryEdit::Status::Done);
    result.id = *source.id;
    return result;
}

CategoryEdit ExpenseCategories::removeCategory(std::u16string_view name)
{
    if (name == kUncategorised)
        return edit(CategoryEdit::Status::Refused, u"미분류는 지울 수 없습니다.");
    sqlite3* db = store_.db_;
    StoreTransaction transaction(db, kDeleteTag);
    if (!transaction.begun())
        return failed();
    if (!QuilletTables::bringUpToDate(db)) {
        transaction.fail();
        return failed();
    }
    const IdLookup found = idOfCategory(db, name);
    if (!found.ok)
        return failed();
    if (!found.id)
        return edit(CategoryEdit::Status::NotFound, u"없는 분류입니다: " + std::u16string(name));
    CategoryEdit result = edit(CategoryEdit::Status::Done);
    result.id = *found.id;
    {
        StoreStatement count(db, kCountOfCategory);
        count.bindInt64(1, *found.id);
        if (count.step() != SQLITE_ROW) {
            transaction.fail();
            return failed();
        }
        result.changed = count.columnInt(0);
    }
    for (const std::u16string_view text : {kDropAutomaticOfCategory, kUserOfCategoryToNone, kDropRulesOfCategory,
                                           kDropMemoryOfCategory, kDropCategory}) {
        StoreStatement statement(db, text);
        statement.bindInt64(1, *found.id);
        if (!runDone(statement)) {
            transaction.fail();
            return failed();
        }
    }
    if (!transaction.commit())
        return failed();
    DebugTrace(u"ExpenseCategories::removeCategory");
    return result;
}
