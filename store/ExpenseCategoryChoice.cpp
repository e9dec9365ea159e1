// One expense's category as the user sets it, the same shop's other expenses, and the shops'
// memory (ExpenseCategories).
#include "store/ExpenseCategories.h"

#include "categories/CategoryNames.h"
#include "categories/CategoryReason.h"
#include "categories/ShopName.h"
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

constexpr std::u16string_view kUserReason = u"사용자 지정";

constexpr std::u16string_view kCategoryOf =
    u"select c.name, ec.source, ec.reason, ec.categoryId is null from expense_category ec "
    u"left join category c on c.id = ec.categoryId where ec.expenseId = ?";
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

} // namespace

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
