// One expense's category as the user sets it, the same shop's other expenses, and the shops'
// memory (ExpenseCategories).
#include "store/ExpenseCategories.h"

#include "categories/CategoryNames.h"
#include "categories/CategoryReason.h"
#include "categories/ShopName.h"
#include "platform/DebugTrace.h"
#include "platform/FixedText.h"
#include "store/CategoryStoreParts.h"
#include "store/StoreTransaction.h"
#include "store/StoredCategoriser.h"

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
    const StoreResult<bool> tables = session_.hasTable("expense_category");
    if (tables.failed())
        return std::nullopt;
    ExpenseCategory category{std::u16string(kUncategorised), ExpenseCategorySource::None,
                             std::u16string(kUncategorised)};
    if (!*tables)
        return category;
    SessionStatement select = session_.select(kCategoryOf);
    select.bindInt(1, expenseId);
    const StoreResult<bool> read = select.first([&category](StoreStatement& row) {
        if (row.columnInt(3) == 0)
            category.name = std::u16string(row.columnText(0));
        category.source = sourceOfStoredNumber(row.columnInt(1));
        category.reason = std::u16string(row.columnText(2));
        return true;
    });
    if (read.failed())
        return std::nullopt;
    return category;
}

CategoryEdit ExpenseCategories::setCategoryByUser(std::int32_t expenseId, std::u16string_view category)
{
    StoreTransaction transaction = session_.write(kModifyTag);
    if (!transaction.begun())
        return failed();
    std::optional<std::int64_t> categoryId;
    if (category != kUncategorised) {
        const StoreResult<std::int64_t> found = idOfCategory(session_.select(kIdOfCategory), category);
        if (found.failed())
            return failed();
        if (!found.found())
            return edit(CategoryEdit::Status::Refused, u"분류 목록에 없는 분류입니다: " + std::u16string(category));
        categoryId = *found;
    }
    const StoreResult<std::u16string> shop = shopOf(session_, expenseId);
    if (shop.failed())
        return failed();
    if (!shop.found())
        return edit(CategoryEdit::Status::NotFound);

    SessionStatement set = transaction.statement(kSetByUser);
    set.bindInt(1, expenseId);
    if (categoryId)
        set.bindInt64(2, *categoryId);
    set.bindText(3, kUserReason);
    bool done = !set.run().failed();
    set.release();
    // The shop is remembered for its next expenses; 미분류 chosen for a shop forgets what it had.
    const std::u16string key = shopMemoryKey(*shop);
    if (done && !key.empty()) {
        SessionStatement memory = transaction.statement(categoryId ? kRemember : kForget);
        memory.bindText(1, key);
        if (categoryId) {
            memory.bindText(2, *shop);
            memory.bindInt64(3, *categoryId);
        }
        done = !memory.run().failed();
    }
    if (!done || !transaction.commit())
        return failed();
    DebugTrace(u"ExpenseCategories::setCategoryByUser");
    CategoryEdit result = edit(CategoryEdit::Status::Done);
    result.changed = 1;
    return result;
}

namespace {

// What "the same shop as this expense" needs: the shop's memory key and the expense's category.
struct SameShop {
    std::u16string key;
    std::int64_t categoryId = -1; // -1: 미분류
    std::u16string categoryName;
};

// NotFound when no expense has the id.
StoreResult<SameShop> sameShopOf(QuilletSession& session, std::int32_t expenseId)
{
    const StoreResult<std::u16string> shop = shopOf(session, expenseId);
    if (!shop.found())
        return shop.status();
    SameShop same;
    same.key = shopMemoryKey(*shop);
    SessionStatement select = session.select(u"select ec.categoryId, c.name from expense_category ec join category c "
                                             u"on c.id = ec.categoryId where ec.expenseId = ?");
    select.bindInt(1, expenseId);
    const StoreResult<bool> read = select.first([&same](StoreStatement& row) {
        same.categoryId = row.columnInt64(0);
        same.categoryName = std::u16string(row.columnText(1));
        return true;
    });
    if (read.failed())
        return StoreStatus::Failed;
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
    const StoreResult<bool> tables = session_.hasTable("expense_category");
    if (tables.failed())
        return std::nullopt;
    if (!*tables)
        return 0;
    if (!registerShopKeyFunction(session_)) {
        session_.writeErrorBlock(kSelectTag);
        return std::nullopt;
    }
    const StoreResult<SameShop> same = sameShopOf(session_, expenseId);
    if (same.failed())
        return std::nullopt;
    if (!same.found() || same->key.empty())
        return 0;
    SessionStatement count = session_.select(u"select count(*) " + std::u16string(kSameShopWhere));
    bindSameShop(count, expenseId, *same);
    return count.one([](StoreStatement& row) { return row.columnInt(0); }).optional();
}

CategoryEdit ExpenseCategories::applyToSameShop(std::int32_t expenseId)
{
    if (!registerShopKeyFunction(session_)) {
        session_.writeErrorBlock(kModifyTag);
        return failed();
    }
    StoreTransaction transaction = session_.write(kModifyTag);
    if (!transaction.begun())
        return failed();
    const StoreResult<SameShop> same = sameShopOf(session_, expenseId);
    if (same.failed())
        return failed();
    if (!same.found())
        return edit(CategoryEdit::Status::NotFound);
    CategoryEdit result = edit(CategoryEdit::Status::Done);
    if (same->key.empty())
        return result;

    std::u16string text;
    if (same->categoryId < 0) {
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
    remembered.matched = same->key;
    const std::u16string reason = whyThisCategory(remembered);
    SessionStatement apply = transaction.statement(text);
    bindSameShop(apply, expenseId, *same);
    if (same->categoryId >= 0)
        apply.bindText(4, reason);
    const StoreResult<int> changed = apply.run();
    if (changed.failed())
        return failed();
    result.changed = *changed;
    apply.release();
    if (!transaction.commit())
        return failed();
    DebugTrace(u"ExpenseCategories::applyToSameShop");
    return result;
}

std::optional<std::vector<LearnedShop>> ExpenseCategories::learnedShops()
{
    const StoreResult<bool> tables = session_.hasTable("expense_category");
    if (tables.failed())
        return std::nullopt;
    std::vector<LearnedShop> shops;
    if (*tables && !session_.select(kLearned).each([&shops](StoreStatement& row) {
            shops.push_back({std::u16string(row.columnText(0)), std::u16string(row.columnText(1)),
                             std::u16string(row.columnText(2)), std::u16string(row.columnText(3))});
        }))
        return std::nullopt;
    return shops;
}

CategoryEdit ExpenseCategories::forgetShop(std::u16string_view memoryKey)
{
    SessionStatement forget = session_.changeIn("expense_category", kForget, kDeleteTag);
    forget.bindText(1, memoryKey);
    const StoreResult<int> forgotten = forget.run();
    if (forgotten.failed())
        return failed();
    if (*forgotten == 0)
        return edit(CategoryEdit::Status::NotFound);
    DebugTrace(u"ExpenseCategories::forgetShop");
    return edit(CategoryEdit::Status::Done);
}
