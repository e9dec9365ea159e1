#include "store/StoredCategoriser.h"

#include "categories/CategoryReason.h"
#include "categories/ShopName.h"
#include "platform/DebugTrace.h"
#include "platform/FixedText.h"
#include "platform/TextConvert.h"
#include "store/QuilletTables.h"
#include "store/StoreStatement.h"

#include <sqlite3.h>

#include <vector>

namespace {

constexpr std::u16string_view kReadList = u"select id, name, defaultName from category";
constexpr std::u16string_view kReadRules =
    u"select r.id, r.shopCondition, r.shopText, r.card, r.amountLeast, r.amountMost, c.name "
    u"from category_rule r join category c on c.id = r.categoryId order by r.id";
constexpr std::u16string_view kReadMemory =
    u"select m.shop, c.name from shop_memory m join category c on c.id = m.categoryId";
constexpr std::u16string_view kReadOneMemory =
    u"select m.shop, c.name from shop_memory m join category c on c.id = m.categoryId where m.memoryKey = ?";
// The upsert keeps the user's choice (source 0) whatever the automatic answer.
constexpr std::u16string_view kStoreAutomatic =
    u"insert into expense_category (expenseId, categoryId, source, reason) values (?1, ?2, ?3, ?4) "
    u"on conflict (expenseId) do update set categoryId = excluded.categoryId, source = excluded.source, "
    u"reason = excluded.reason where source <> 0";
constexpr std::u16string_view kClearAutomatic = u"delete from expense_category where expenseId = ? and source <> 0";

void shopKeyFunction(sqlite3_context* context, int, sqlite3_value** arguments)
{
    const auto* text = static_cast<const char16_t*>(sqlite3_value_text16(arguments[0]));
    const int bytes = sqlite3_value_bytes16(arguments[0]);
    const std::u16string key = text ? shopMemoryKey(std::u16string_view(text, static_cast<std::size_t>(bytes) / 2))
                                    : std::u16string();
    sqlite3_result_text16(context, key.data(), static_cast<int>(key.size() * 2), SQLITE_TRANSIENT);
}

// The statement's row loop; false after the error block when it ended in a failure.
template <typename Row>
bool eachRow(sqlite3* db, StoreStatement& statement, Row row)
{
    int step;
    while ((step = statement.step()) == SQLITE_ROW)
        row();
    if (step != SQLITE_DONE) {
        writeStoreErrorBlock(db, kSelectTag);
        return false;
    }
    return true;
}

} // namespace

int storedSourceNumber(ExpenseCategorySource source)
{
    switch (source) {
    case ExpenseCategorySource::User: return 0;
    case ExpenseCategorySource::Rule: return 1;
    case ExpenseCategorySource::ShopMemory: return 2;
    case ExpenseCategorySource::BrandTable: return 3;
    case ExpenseCategorySource::None: break;
    }
    return 4;
}

ExpenseCategorySource sourceOfStoredNumber(int number)
{
    switch (number) {
    case 0: return ExpenseCategorySource::User;
    case 1: return ExpenseCategorySource::Rule;
    case 2: return ExpenseCategorySource::ShopMemory;
    case 3: return ExpenseCategorySource::BrandTable;
    default: return ExpenseCategorySource::None;
    }
}

const BrandTable& shippedBrandTable()
{
    static const BrandTable table = [] {
        BrandTableLoad load = loadBrandTable(brandTablePath());
        if (load.table)
            return *std::move(load.table);
        DebugTrace(u"the brand table gives no categories: %s", toUtf16(describe(load.errors.front())));
        return BrandTable({});
    }();
    return table;
}

bool registerShopKeyFunction(sqlite3* db)
{
    return sqlite3_create_function16(db, u"quillet_shop_key", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr,
                                     shopKeyFunction, nullptr, nullptr) == SQLITE_OK;
}

std::optional<StoredCategoriser> StoredCategoriser::load(sqlite3* db, const std::u16string* onlyShop)
{
    std::unordered_map<std::u16string, std::int64_t> idByName;
    std::unordered_map<std::u16string, std::int64_t> idByDefaultName;
    StoreStatement list(db, kReadList);
    if (!eachRow(db, list, [&] {
            const std::int64_t id = list.columnInt64(0);
            idByName.emplace(list.columnText(1), id);
            if (const std::u16string_view defaultName = list.columnText(2); !defaultName.empty())
                idByDefaultName.emplace(defaultName, id);
        }))
        return std::nullopt;
    list.release();

    std::vector<UserRule> rules;
    StoreStatement ruleRows(db, kReadRules);
    if (!eachRow(db, ruleRows, [&] {
            UserRule rule;
            rule.id = ruleRows.columnInt64(0);
            rule.shopCondition = static_cast<ShopCondition>(ruleRows.columnInt(1));
            rule.shopText = std::u16string(ruleRows.columnText(2));
            if (!ruleRows.columnIsNull(3))
                rule.card = ruleRows.columnInt(3);
            if (!ruleRows.columnIsNull(4))
                rule.amount = AmountRange{ruleRows.columnInt64(4), ruleRows.columnInt64(5)};
            rule.category = std::u16string(ruleRows.columnText(6));
            // A rule the categoriser would refuse (written by another program) is left out
            // rather than costing every other rule.
            if (!ruleProblem(rule))
                rules.push_back(std::move(rule));
        }))
        return std::nullopt;
    ruleRows.release();

    std::vector<ShopMemoryEntry> memory;
    const std::u16string key = onlyShop ? shopMemoryKey(*onlyShop) : std::u16string();
    StoreStatement memoryRows(db, onlyShop ? kReadOneMemory : kReadMemory);
    if (onlyShop)
        memoryRows.bindText(1, key);
    if (!onlyShop || !key.empty()) {
        if (!eachRow(db, memoryRows, [&] {
                ShopMemoryEntry entry{std::u16string(memoryRows.columnText(0)), std::u16string(memoryRows.columnText(1))};
                if (!shopMemoryKey(entry.shop).empty())
                    memory.push_back(std::move(entry));
            }))
            return std::nullopt;
    }
    memoryRows.release();

    std::string problem;
    std::optional<Categoriser> categoriser =
        Categoriser::make(std::move(rules), std::move(memory), shippedBrandTable(), &problem);
    if (!categoriser) {
        DebugTrace(u"cannot categorise: %s", toUtf16(problem));
        return std::nullopt;
    }
    return StoredCategoriser(*std::move(categoriser), std::move(idByName), std::move(idByDefaultName));
}

StoredAnswer StoredCategoriser::categorise(std::u16string_view shop, std::int32_t cardType, std::int64_t amount) const
{
    const CategoryAnswer answer = categoriser_.categorise({shop, cardType, amount});
    StoredAnswer stored;
    const CategorySource source = sourceOf(answer.stage);
    if (source == CategorySource::None)
        return {std::nullopt, ExpenseCategorySource::None, whyThisCategory(answer)};
    const auto& ids = source == CategorySource::BrandTable ? idByDefaultName_ : idByName_;
    const auto found = ids.find(answer.category);
    // A brand whose default category the user removed has no row left: 미분류.
    if (found == ids.end())
        return {std::nullopt, ExpenseCategorySource::None, std::u16string(stageName(CategoryStage::None))};
    stored.categoryId = found->second;
    stored.source = source == CategorySource::Rule         ? ExpenseCategorySource::Rule
                    : source == CategorySource::ShopMemory ? ExpenseCategorySource::ShopMemory
                                                           : ExpenseCategorySource::BrandTable;
    stored.reason = whyThisCategory(answer);
    return stored;
}

bool storeAutomaticCategory(sqlite3* db, std::int64_t expenseId, const StoredAnswer& answer)
{
    if (!answer.categoryId) {
        StoreStatement clear(db, kClearAutomatic);
        clear.bindInt64(1, expenseId);
        return clear.step() == SQLITE_DONE;
    }
    StoreStatement store(db, kStoreAutomatic);
    store.bindInt64(1, expenseId);
    store.bindInt64(2, *answer.categoryId);
    store.bindInt(3, storedSourceNumber(answer.source));
    store.bindText(4, answer.reason);
    return store.step() == SQLITE_DONE;
}

void categoriseNewExpense(sqlite3* db, std::int64_t expenseId, const ExpenseRecord& record, CategoryTables tables)
{
    if (tables == CategoryTables::AsTheyAre && QuilletTables::tableExists(db, "expense_category") != true)
        return;
    if (sqlite3_exec(db, "SAVEPOINT category", nullptr, nullptr, nullptr) != SQLITE_OK) {
        DebugTrace(u"expense %d stays 미분류: %s", static_cast<int>(expenseId), toUtf16(sqlite3_errmsg(db)));
        return;
    }
    bool stored = QuilletTables::bringUpToDate(db);
    if (stored) {
        const std::u16string shop(textOf(record.storeName));
        const std::optional<StoredCategoriser> categoriser = StoredCategoriser::load(db, &shop);
        stored = categoriser && storeAutomaticCategory(db, expenseId, categoriser->categorise(shop, record.cardType,
                                                                                               record.amount));
    }
    if (!stored) {
        DebugTrace(u"expense %d stays 미분류: %s", static_cast<int>(expenseId), toUtf16(sqlite3_errmsg(db)));
        sqlite3_exec(db, "ROLLBACK TO category", nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "RELEASE category", nullptr, nullptr, nullptr);
}
