#include "store/ExpenseCategories.h"

#include "categories/CategoryNames.h"
#include "categories/CategoryReason.h"
#include "categories/ShopName.h"
#include "platform/DebugTrace.h"
#include "platform/FixedText.h"
#include "store/QuilletTables.h"
#include "store/StoreStatement.h"
#include "store/StoreTransaction.h"
#include "store/StoredCategoriser.h"

#include <sqlite3.h>

namespace {

constexpr std::u16string_view kUserReason = u"사용자 지정";

constexpr std::u16string_view kList = u"select id, name, defaultName from category order by position, id";
constexpr std::u16string_view kIdOfName = u"select id from category where name = ?";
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

constexpr std::u16string_view kCategoryOf =
    u"select c.name, ec.source, ec.reason, ec.categoryId is null from expense_category ec "
    u"left join category c on c.id = ec.categoryId where ec.expenseId = ?";
constexpr std::u16string_view kShopOf = u"select storeName from expense where id = ?";
constexpr std::u16string_view kSetByUser =
    u"insert or replace into expense_category (expenseId, categoryId, source, reason) values (?1, ?2, 0, ?3)";
constexpr std::u16string_view kRemember =
    u"insert or replace into shop_memory (memoryKey, shop, categoryId, learnedAt) "
    u"values (?1, ?2, ?3, datetime('now', 'localtime'))";
constexpr std::u16string_view kForget = u"delete from shop_memory where memoryKey = ?";

// The other expenses of a shop whose category was set automatically (or not at all) and differs
// from the given one (-1: 미분류). Parameters: expense id, memory key, category id or -1.
constexpr std::u16string_view kSameShopWhere =
    u"from expense e left join expense_category ec on ec.expenseId = e.id "
    u"where e.id <> ?1 and quillet_shop_key(e.storeName) = ?2 and coalesce(ec.source, 4) <> 0 "
    u"and coalesce(ec.categoryId, -1) <> ?3";

constexpr std::u16string_view kLearned =
    u"select m.memoryKey, m.shop, c.name, m.learnedAt from shop_memory m join category c on c.id = m.categoryId "
    u"order by m.learnedAt desc, m.rowid desc";

// Every expense whose category is automatic, with what it has now.
constexpr std::u16string_view kAutomaticExpenses =
    u"select e.id, e.storeName, e.cardType, e.amount, ec.categoryId from expense e "
    u"left join expense_category ec on ec.expenseId = e.id where ec.source is null or ec.source <> 0";

CategoryEdit edit(CategoryEdit::Status status, std::u16string problem = {})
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

// The id of a category by name: nothing when there is none, a failure after the error block.
struct IdLookup {
    bool ok = false;
    std::optional<std::int64_t> id;
};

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

// The stored shop of an expense: nothing (and ok) when no expense has that id.
struct ShopLookup {
    bool ok = false;
    std::optional<std::u16string> shop;
};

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

std::optional<ExpenseCategory> ExpenseCategories::categoryOf(std::int32_t expenseId)
{
    const std::optional<bool> tables = hasCategoryTables(store_.db_);
    if (!tables)
        return std::nullopt;
    ExpenseCategory category{std::u16string(kUncategorised), ExpenseCategorySource::None,
                             std::u16string(kUncategorised)};
    if (!*tables)
        return category;
    StoreStatement select(store_.db_, kCategoryOf);
    select.bindInt(1, expenseId);
    const int step = select.step();
    if (step == SQLITE_ROW) {
        if (select.columnInt(3) == 0)
            category.name = std::u16string(select.columnText(0));
        category.source = sourceOfStoredNumber(select.columnInt(1));
        category.reason = std::u16string(select.columnText(2));
    } else if (step != SQLITE_DONE) {
        writeStoreErrorBlock(store_.db_, kSelectTag);
        return std::nullopt;
    }
    return category;
}

CategoryEdit ExpenseCategories::setCategoryByUser(std::int32_t expenseId, std::u16string_view category)
{
    sqlite3* db = store_.db_;
    StoreTransaction transaction(db, kModifyTag);
    if (!transaction.begun())
        return failed();
    if (!QuilletTables::bringUpToDate(db)) {
        transaction.fail();
        return failed();
    }
    std::optional<std::int64_t> categoryId;
    if (category != kUncategorised) {
        const IdLookup found = idOfCategory(db, category);
        if (!found.ok)
            return failed();
        if (!found.id)
            return edit(CategoryEdit::Status::Refused, u"분류 목록에 없는 분류입니다: " + std::u16string(category));
        categoryId = found.id;
    }
    const ShopLookup shop = shopOf(db, expenseId);
    if (!shop.ok)
        return failed();
    if (!shop.shop)
        return edit(CategoryEdit::Status::NotFound);

    StoreStatement set(db, kSetByUser);
    set.bindInt(1, expenseId);
    if (categoryId)
        set.bindInt64(2, *categoryId);
    set.bindText(3, kUserReason);
    bool done = runDone(set);
    set.release();
    // The shop is remembered for its next expenses; 미분류 chosen for a shop forgets what it had.
    const std::u16string key = shopMemoryKey(*shop.shop);
    if (done && !key.empty()) {
        StoreStatement memory(db, categoryId ? kRemember : kForget);
        memory.bindText(1, key);
        if (categoryId) {
            memory.bindText(2, *shop.shop);
            memory.bindInt64(3, *categoryId);
        }
        done = runDone(memory);
    }
    if (!done) {
        transaction.fail();
        return failed();
    }
    if (!transaction.commit())
        return failed();
    DebugTrace(u"ExpenseCategories::setCategoryByUser");
    CategoryEdit result = edit(CategoryEdit::Status::Done);
    result.changed = 1;
    return result;
}

namespace {

// What "the same shop as this expense" needs: the shop's memory key and the expense's category.
struct SameShop {
    bool ok = false;
    bool found = false;
    std::u16string key;
    std::int64_t categoryId = -1; // -1: 미분류
    std::u16string categoryName;
};

SameShop sameShopOf(sqlite3* db, std::int32_t expenseId)
{
    SameShop same;
    const ShopLookup shop = shopOf(db, expenseId);
    if (!shop.ok)
        return same;
    same.ok = true;
    if (!shop.shop)
        return same;
    same.found = true;
    same.key = shopMemoryKey(*shop.shop);
    StoreStatement select(db, u"select ec.categoryId, c.name from expense_category ec join category c "
                              u"on c.id = ec.categoryId where ec.expenseId = ?");
    select.bindInt(1, expenseId);
    const int step = select.step();
    if (step == SQLITE_ROW) {
        same.categoryId = select.columnInt64(0);
        same.categoryName = std::u16string(select.columnText(1));
    } else if (step != SQLITE_DONE) {
        writeStoreErrorBlock(db, kSelectTag);
        same.ok = false;
    }
    return same;
}

void bindSameShop(StoreStatement& statement, std::int32_t expenseId, const SameShop& same)
{
    statement.bindInt(1, expenseId);
    statement.bindText(2, same.key);
    statement.bindInt64(3, same.categoryId);
}

} // namespace

std::optional<int> ExpenseCategories::countSameShopAutomatic(std::int32_t expenseId)
{
    sqlite3* db = store_.db_;
    const std::optional<bool> tables = hasCategoryTables(db);
    if (!tables)
        return std::nullopt;
    if (!*tables)
        return 0;
    if (!registerShopKeyFunction(db)) {
        writeStoreErrorBlock(db, kSelectTag);
        return std::nullopt;
    }
    const SameShop same = sameShopOf(db, expenseId);
    if (!same.ok)
        return std::nullopt;
    if (!same.found || same.key.empty())
        return 0;
    StoreStatement count(db, u"select count(*) " + std::u16string(kSameShopWhere));
    bindSameShop(count, expenseId, same);
    if (count.step() != SQLITE_ROW) {
        writeStoreErrorBlock(db, kSelectTag);
        return std::nullopt;
    }
    return count.columnInt(0);
}

CategoryEdit ExpenseCategories::applyToSameShop(std::int32_t expenseId)
{
    sqlite3* db = store_.db_;
    if (!registerShopKeyFunction(db)) {
        writeStoreErrorBlock(db, kModifyTag);
        return failed();
    }
    StoreTransaction transaction(db, kModifyTag);
    if (!transaction.begun())
        return failed();
    if (!QuilletTables::bringUpToDate(db)) {
        transaction.fail();
        return failed();
    }
    const SameShop same = sameShopOf(db, expenseId);
    if (!same.ok)
        return failed();
    if (!same.found)
        return edit(CategoryEdit::Status::NotFound);
    CategoryEdit result = edit(CategoryEdit::Status::Done);
    if (same.key.empty())
        return result;

    std::u16string text;
    if (same.categoryId < 0) {
        text = u"delete from expense_category where expenseId in (select e.id " + std::u16string(kSameShopWhere) + u")";
    } else {
        // "where true" keeps SQLite from reading the upsert's "on" as a join's.
        text = u"insert into expense_category (expenseId, categoryId, source, reason) select e.id, ?3, 2, ?4 " +
               std::u16string(kSameShopWhere) +
               u" and true on conflict (expenseId) do update set categoryId = excluded.categoryId, "
               u"source = excluded.source, reason = excluded.reason where source <> 0";
    }
    CategoryAnswer remembered;
    remembered.stage = CategoryStage::ShopMemory;
    remembered.matched = same.key;
    const std::u16string reason = whyThisCategory(remembered);
    StoreStatement apply(db, text);
    bindSameShop(apply, expenseId, same);
    if (same.categoryId >= 0)
        apply.bindText(4, reason);
    if (!runDone(apply)) {
        transaction.fail();
        return failed();
    }
    result.changed = sqlite3_changes(db);
    apply.release();
    if (!transaction.commit())
        return failed();
    DebugTrace(u"ExpenseCategories::applyToSameShop");
    return result;
}

std::optional<std::vector<LearnedShop>> ExpenseCategories::learnedShops()
{
    const std::optional<bool> tables = hasCategoryTables(store_.db_);
    if (!tables)
        return std::nullopt;
    std::vector<LearnedShop> shops;
    if (!*tables)
        return shops;
    StoreStatement select(store_.db_, kLearned);
    int step;
    while ((step = select.step()) == SQLITE_ROW)
        shops.push_back({std::u16string(select.columnText(0)), std::u16string(select.columnText(1)),
                         std::u16string(select.columnText(2)), std::u16string(select.columnText(3))});
    if (step != SQLITE_DONE) {
        writeStoreErrorBlock(store_.db_, kSelectTag);
        return std::nullopt;
    }
    return shops;
}

CategoryEdit ExpenseCategories::forgetShop(std::u16string_view memoryKey)
{
    const std::optional<bool> tables = hasCategoryTables(store_.db_);
    if (!tables)
        return failed();
    if (!*tables)
        return edit(CategoryEdit::Status::NotFound);
    StoreStatement forget(store_.db_, kForget);
    forget.bindText(1, memoryKey);
    if (!runDone(forget)) {
        writeStoreErrorBlock(store_.db_, kDeleteTag);
        return failed();
    }
    if (sqlite3_changes(store_.db_) == 0)
        return edit(CategoryEdit::Status::NotFound);
    DebugTrace(u"ExpenseCategories::forgetShop");
    return edit(CategoryEdit::Status::Done);
}

namespace {

// Every automatic expense whose answer now differs from what it has; with apply, stores the new
// answers. The count, or nothing after the error block.
std::optional<int> reapply(sqlite3* db, bool apply)
{
    const std::optional<StoredCategoriser> categoriser = StoredCategoriser::load(db);
    if (!categoriser)
        return std::nullopt;
    struct Change {
        std::int64_t expenseId;
        StoredAnswer answer;
    };
    std::vector<Change> changes;
    StoreStatement select(db, kAutomaticExpenses);
    int step;
    while ((step = select.step()) == SQLITE_ROW) {
        StoredAnswer answer = categoriser->categorise(select.columnText(1), select.columnInt(2), select.columnInt64(3));
        const std::optional<std::int64_t> now =
            select.columnIsNull(4) ? std::nullopt : std::optional<std::int64_t>(select.columnInt64(4));
        if (answer.categoryId != now)
            changes.push_back({select.columnInt64(0), std::move(answer)});
    }
    if (step != SQLITE_DONE) {
        writeStoreErrorBlock(db, kSelectTag);
        return std::nullopt;
    }
    select.release();
    if (apply)
        for (const Change& change : changes)
            if (!storeAutomaticCategory(db, change.expenseId, change.answer)) {
                writeStoreErrorBlock(db, kModifyTag);
                return std::nullopt;
            }
    return static_cast<int>(changes.size());
}

} // namespace

std::optional<int> ExpenseCategories::countReapplyChanges()
{
    const std::optional<bool> tables = hasCategoryTables(store_.db_);
    if (!tables)
        return std::nullopt;
    if (!*tables) {
        // A file without the tables has every expense 미분류 and no rules or memory: only the brand
        // table can answer, and the list it would land in is the default one. Asked as the file
        // would be once its tables are made, without making them.
        StoreTransaction look(store_.db_, kSelectTag);
        if (!look.begun() || !QuilletTables::bringUpToDate(store_.db_))
            return std::nullopt;
        return reapply(store_.db_, false); // the transaction is rolled back: nothing kept
    }
    return reapply(store_.db_, false);
}

CategoryEdit ExpenseCategories::reapplyRules()
{
    StoreTransaction transaction(store_.db_, kModifyTag);
    if (!transaction.begun())
        return failed();
    if (!QuilletTables::bringUpToDate(store_.db_)) {
        transaction.fail();
        return failed();
    }
    const std::optional<int> changed = reapply(store_.db_, true);
    if (!changed) {
        transaction.fail();
        return failed();
    }
    if (!transaction.commit())
        return failed();
    DebugTrace(u"ExpenseCategories::reapplyRules");
    CategoryEdit result = edit(CategoryEdit::Status::Done);
    result.changed = *changed;
    return result;
}
