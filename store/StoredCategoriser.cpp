/*
 * Decides which row of the user's category list an expense belongs to and stores that answer for
 * the expense. load reads the list, rules and shop memory into a Categoriser; categorise runs it
 * and turns the category name it gives back into a row id through one of two name maps;
 * storeAutomaticCategory writes or clears the stored row. categoriseNewExpense chains the three
 * for one expense inside a savepoint, so a failure undoes the category work and leaves the expense
 * itself in place.
 */
#include "store/StoredCategoriser.h"

#include "categories/CategoryReason.h"
#include "categories/ShopName.h"
#include "platform/DebugTrace.h"
#include "platform/FixedText.h"
#include "platform/TextConvert.h"
#include "store/CategoryStoreParts.h"
#include "store/QuilletSession.h"
#include "store/SessionStatement.h"

#include <sqlite3.h>

#include <vector>

namespace {

constexpr std::u16string_view kReadList = u"select id, name, defaultName from category";
// The join drops a remembered shop whose category row is gone, and gives the category's present
// name.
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
    // Asked after sqlite3_value_text16, whose conversion settles the length; the answer is in
    // bytes, so six bytes are three UTF-16 units.
    const int bytes = sqlite3_value_bytes16(arguments[0]);
    const std::u16string key = text ? shopMemoryKey(std::u16string_view(text, static_cast<std::size_t>(bytes) / 2))
                                    : std::u16string();
    // SQLITE_TRANSIENT has SQLite copy the text, as key is destroyed when this function returns.
    sqlite3_result_text16(context, key.data(), static_cast<int>(key.size() * 2), SQLITE_TRANSIENT);
}

} // namespace

// These numbers are kept in data.db, and 0 is also written out in the statements above, so
// changing one would give stored rows another meaning.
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
    // Built by the first call and kept until the process ends, the empty table after a failed load
    // included, so a later call does not try the file again.
    static const BrandTable table = [] {
        BrandTableLoad load = loadBrandTable(brandTablePath());
        if (load.table)
            return *std::move(load.table);
        DebugTrace(u"the brand table gives no categories: %s", toUtf16(describe(load.errors.front())));
        return BrandTable({});
    }();
    return table;
}

bool registerShopKeyFunction(QuilletSession& session)
{
    return session.defineFunction(u"quillet_shop_key", 1, shopKeyFunction);
}

std::optional<StoredCategoriser> StoredCategoriser::load(QuilletSession& session, const std::u16string* onlyShop)
{
    std::unordered_map<std::u16string, std::int64_t> idByName;
    std::unordered_map<std::u16string, std::int64_t> idByDefaultName;
    if (!session.select(kReadList).each([&](StoreStatement& row) {
            const std::int64_t id = row.columnInt64(0);
            idByName.emplace(row.columnText(1), id);
            if (const std::u16string_view defaultName = row.columnText(2); !defaultName.empty())
                idByDefaultName.emplace(defaultName, id);
        }))
        return std::nullopt;

    std::vector<UserRule> rules;
    if (!session.select(CategoryStore::kRulesInOrder).each([&rules](StoreStatement& row) {
            UserRule rule = CategoryStore::ruleOfRow(row);
            // A rule the categoriser would refuse (written by another program) is left out
            // rather than costing every other rule.
            if (!ruleProblem(rule))
                rules.push_back(std::move(rule));
        }))
        return std::nullopt;

    std::vector<ShopMemoryEntry> memory;
    // The text is bound without a copy, so key is declared before the statement and outlives it.
    const std::u16string key = onlyShop ? shopMemoryKey(*onlyShop) : std::u16string();
    SessionStatement memoryRows = session.select(onlyShop ? kReadOneMemory : kReadMemory);
    if (onlyShop)
        memoryRows.bindText(1, key);
    // A shop with an empty key has no memory to look up; the query is skipped, and the rules and
    // the brand table can still answer.
    if (!onlyShop || !key.empty()) {
        if (!memoryRows.each([&memory](StoreStatement& row) {
                ShopMemoryEntry entry{std::u16string(row.columnText(0)), std::u16string(row.columnText(1))};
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
    // The brand table speaks of default names, the other stages of present ones. If a default
    // Coffee is renamed Cafe, a brand answering Coffee still finds that row's id by its default
    // name, while idByName_ would miss it.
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

bool storeAutomaticCategory(QuilletSession& session, std::int64_t expenseId, const StoredAnswer& answer)
{
    // No category means removing an earlier automatic row, so that an old answer does not linger;
    // a row with source 0 is left alone.
    if (!answer.categoryId) {
        SessionStatement clear = session.quiet(kClearAutomatic);
        clear.bindInt64(1, expenseId);
        return !clear.run().failed();
    }
    SessionStatement store = session.quiet(kStoreAutomatic);
    store.bindInt64(1, expenseId);
    store.bindInt64(2, *answer.categoryId);
    store.bindInt(3, storedSourceNumber(answer.source));
    store.bindText(4, answer.reason);
    // True also when the user's own choice stood in the way: the upsert then changes nothing,
    // which is no failure of the statement.
    return !store.run().failed();
}

void categoriseNewExpense(QuilletSession& session, std::int64_t expenseId, const ExpenseRecord& record,
                          CategoryTables tables)
{
    // A check that itself fails counts as a missing table, so nothing is created or stored.
    if (tables == CategoryTables::AsTheyAre && !session.hasTableQuietly("expense_category").value_or(false))
        return;
    if (!session.execute("SAVEPOINT category")) {
        DebugTrace(u"expense %d stays 미분류: %s", static_cast<int>(expenseId), session.lastError());
        return;
    }
    // Runs inside the savepoint, so tables made here are undone too if a later step fails.
    bool stored = session.bringUpToDate();
    if (stored) {
        const std::u16string shop(textOf(record.storeName));
        const std::optional<StoredCategoriser> categoriser = StoredCategoriser::load(session, &shop);
        stored = categoriser && storeAutomaticCategory(session, expenseId,
                                                       categoriser->categorise(shop, record.cardType, record.amount));
    }
    if (!stored) {
        // Traced before the rollback, since running another statement can replace the connection's
        // last error.
        DebugTrace(u"expense %d stays 미분류: %s", static_cast<int>(expenseId), session.lastError());
        session.execute("ROLLBACK TO category");
    }
    // Needed on both paths: ROLLBACK TO undoes the changes but leaves the savepoint open, and
    // RELEASE closes it without committing the caller's transaction.
    session.execute("RELEASE category");
}
