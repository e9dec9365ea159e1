#include "store/ExpenseCategories.h"

#include "categories/CategoryNames.h"
#include "platform/DebugTrace.h"
#include "platform/FixedText.h"
#include "store/CategoryStoreParts.h"
#include "store/StoreTransaction.h"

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
    const StoreResult<bool> tables = session_.hasTable("expense_category");
    if (tables.failed())
        return std::nullopt;
    std::vector<CategoryEntry> list;
    if (!*tables) {
        for (const std::u16string_view name : defaultCategoryNames())
            list.push_back({0, std::u16string(name), std::u16string(name)});
        return list;
    }
    if (!session_.select(kList).each([&list](StoreStatement& row) {
            list.push_back({row.columnInt64(0), std::u16string(row.columnText(1)), std::u16string(row.columnText(2))});
        }))
        return std::nullopt;
    return list;
}

CategoryEdit ExpenseCategories::addCategory(std::u16string_view name)
{
    if (const auto problem = nameProblem(name))
        return edit(CategoryEdit::Status::Refused, *problem);
    StoreTransaction transaction = session_.write(kInsertTag);
    if (!transaction.begun())
        return failed();
    const StoreResult<std::int64_t> existing = idOfCategory(session_.select(kIdOfCategory), name);
    if (existing.failed())
        return failed();
    if (existing.found())
        return edit(CategoryEdit::Status::Refused, u"이미 있는 분류입니다: " + std::u16string(name));
    SessionStatement insert = transaction.statement(kAddCategory);
    insert.bindText(1, name);
    if (insert.run().failed())
        return failed();
    CategoryEdit result = edit(CategoryEdit::Status::Done);
    result.id = session_.lastInsertId();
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
    StoreTransaction transaction = session_.write(kModifyTag);
    if (!transaction.begun())
        return failed();
    const StoreResult<std::int64_t> source = idOfCategory(session_.select(kIdOfCategory), from);
    const StoreResult<std::int64_t> target = idOfCategory(session_.select(kIdOfCategory), to);
    if (source.failed() || target.failed())
        return failed();
    if (!source.found())
        return edit(CategoryEdit::Status::NotFound, u"없는 분류입니다: " + std::u16string(from));
    if (target.found() && *target != *source)
        return edit(CategoryEdit::Status::Refused, u"이미 있는 분류입니다: " + std::u16string(to));
    SessionStatement rename = transaction.statement(kRename);
    rename.bindInt64(1, *source);
    rename.bindText(2, to);
    if (rename.run().failed())
        return failed();
    rename.release();
    if (!transaction.commit())
        return failed();
    DebugTrace(u"ExpenseCategories::renameCategory");
    CategoryEdit result = edit(CategoryEdit::Status::Done);
    result.id = *source;
    return result;
}

CategoryEdit ExpenseCategories::removeCategory(std::u16string_view name)
{
    if (name == kUncategorised)
        return edit(CategoryEdit::Status::Refused, u"미분류는 지울 수 없습니다.");
    StoreTransaction transaction = session_.write(kDeleteTag);
    if (!transaction.begun())
        return failed();
    const StoreResult<std::int64_t> found = idOfCategory(session_.select(kIdOfCategory), name);
    if (found.failed())
        return failed();
    if (!found.found())
        return edit(CategoryEdit::Status::NotFound, u"없는 분류입니다: " + std::u16string(name));
    CategoryEdit result = edit(CategoryEdit::Status::Done);
    result.id = *found;
    SessionStatement count = transaction.statement(kCountOfCategory);
    count.bindInt64(1, *found);
    const StoreResult<int> changed = count.one([](StoreStatement& row) { return row.columnInt(0); });
    if (changed.failed())
        return failed();
    result.changed = *changed;
    count.release();
    for (const std::u16string_view text : {kDropAutomaticOfCategory, kUserOfCategoryToNone, kDropRulesOfCategory,
                                           kDropMemoryOfCategory, kDropCategory}) {
        SessionStatement statement = transaction.statement(text);
        statement.bindInt64(1, *found);
        if (statement.run().failed())
            return failed();
    }
    if (!transaction.commit())
        return failed();
    DebugTrace(u"ExpenseCategories::removeCategory");
    return result;
}
