#include "store/ExpenseSearch.h"

#include "categories/CategoryNames.h"
#include "platform/DebugTrace.h"
#include "platform/FixedText.h"
#include "store/ExpenseRows.h"
#include "store/StoreTransaction.h"
#include "store/StoredCategoriser.h"

#include <sqlite3.h>

#include <unordered_map>

namespace {

// The search index finds runs of three characters; a shorter text is looked for by a scan.
constexpr std::size_t kIndexedLength = 3;

std::size_t characterCount(std::u16string_view text)
{
    std::size_t count = 0;
    for (const char16_t unit : text)
        count += (unit < 0xDC00 || unit > 0xDFFF) ? 1 : 0; // a low surrogate ends a character already counted
    return count;
}

// The text as one FTS5 phrase: in double quotes, a quote inside doubled, so that no character the
// user types is read as query syntax.
std::u16string ftsPhrase(std::u16string_view text)
{
    std::u16string phrase = u"\"";
    for (const char16_t unit : text) {
        phrase += unit;
        if (unit == u'"')
            phrase += u'"';
    }
    return phrase + u"\"";
}

char16_t foldedLatin(char16_t unit)
{
    return (unit >= u'A' && unit <= u'Z') ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

bool holdsFolded(std::u16string_view text, std::u16string_view foldedNeedle)
{
    if (foldedNeedle.size() > text.size())
        return false;
    for (std::size_t at = 0; at + foldedNeedle.size() <= text.size(); ++at) {
        std::size_t i = 0;
        while (i < foldedNeedle.size() && foldedLatin(text[at + i]) == foldedNeedle[i])
            ++i;
        if (i == foldedNeedle.size())
            return true;
    }
    return false;
}

std::u16string_view textArgument(sqlite3_value* value)
{
    const auto* text = static_cast<const char16_t*>(sqlite3_value_text16(value));
    return text ? std::u16string_view(text, static_cast<std::size_t>(sqlite3_value_bytes16(value)) / 2)
                : std::u16string_view();
}

// quillet_holds(shop, message, text): 1 when the shop or the message holds the text, Latin letters
// in either case, as the index finds them. Works on the file's own UTF-16, where LIKE would turn
// every row into UTF-8 first: a scan of a year's rows costs a third of LIKE's time.
void holdsFunction(sqlite3_context* context, int, sqlite3_value** arguments)
{
    std::u16string needle(textArgument(arguments[2]));
    for (char16_t& unit : needle)
        unit = foldedLatin(unit);
    const bool holds = holdsFolded(textArgument(arguments[0]), needle) || holdsFolded(textArgument(arguments[1]), needle);
    sqlite3_result_int(context, holds ? 1 : 0);
}

enum class SearchWay { None, Index, Scan };

// The statement of a filtered read, made of fixed parts only; every value the user gives is bound.
// Parameters: ?1 fromDate, ?2 toDate, ?3 cardType, ?4 category name, ?5 search text.
struct FilteredStatement {
    std::u16string text;
    bool card = false;
    bool category = false; // a named category (not 미분류) is bound
    SearchWay search = SearchWay::None;
};

// from + where of every filtered read. withCategories: the category tables exist.
std::u16string fromAndWhere(const ExpenseFilter& filter, bool withCategories, SearchWay search, FilteredStatement& made)
{
    std::u16string text = u" from expense e";
    if (withCategories)
        text += u" left join expense_category ec on ec.expenseId = e.id left join category c on c.id = ec.categoryId";
    else // every expense 미분류, from no source, with the same columns
        text += u" left join (select null as expenseId, null as categoryId, null as source where 0) ec"
                u" on ec.expenseId = e.id"
                u" left join (select null as id, null as name, null as position where 0) c on c.id = ec.categoryId";
    text += u" where substr(e.expenseTime,1,10) >= ?1 and substr(e.expenseTime,1,10) <= ?2";
    if (filter.cardType >= 0) {
        text += u" and e.cardType = ?3";
        made.card = true;
    }
    if (filter.category) {
        if (*filter.category == kUncategorised) {
            if (withCategories)
                text += u" and c.id is null";
        } else if (withCategories) {
            text += u" and ec.categoryId = (select id from category where name = ?4)";
            made.category = true;
        } else {
            text += u" and 0"; // a file without categories has only 미분류
        }
    }
    if (search == SearchWay::Index)
        text += u" and e.id in (select rowid from expense_search where expense_search match ?5)";
    else if (search == SearchWay::Scan)
        text += u" and quillet_holds(e.storeName, e.message, ?5)";
    made.search = search;
    return text;
}

void bindFilter(StoreStatement& statement, const ExpenseFilter& filter, const FilteredStatement& made,
                const std::u16string& searchText)
{
    statement.bindText(1, filter.fromDate);
    statement.bindText(2, filter.toDate);
    if (made.card)
        statement.bindInt(3, filter.cardType);
    if (made.category)
        statement.bindText(4, *filter.category);
    if (made.search != SearchWay::None)
        statement.bindText(5, searchText);
}

} // namespace

bool ExpenseSearch::buildSearchIndex()
{
    const StoreResult<bool> made = session_.hasTableQuietly("expense_search");
    if (made.found() && *made)
        return true;
    // Quietly: a file that cannot take the index (read-only) is searched by a scan instead, which
    // is no fault of the read the user asked for.
    if (made.failed() || session_.readOnly()) {
        DebugTrace(u"the search index cannot be made; searching by a scan");
        return false;
    }
    StoreTransaction transaction = session_.transaction({});
    if (!transaction.begun() || !session_.makeSearchIndex() || !transaction.commit()) {
        DebugTrace(u"the search index cannot be made; searching by a scan");
        return false;
    }
    DebugTrace(u"ExpenseSearch::buildSearchIndex");
    return true;
}

namespace {

// The way to search for a text, and the text as the statement takes it.
struct SearchPlan {
    SearchWay way = SearchWay::None;
    std::u16string bound;
};

} // namespace

// Shared by the three reads: the statement for the filter, ready to step. Nothing after the
// error block when a check failed.
static std::optional<FilteredStatement> prepareFiltered(ExpenseSearch& search, QuilletSession& session,
                                                        const ExpenseFilter& filter, std::u16string_view columns,
                                                        std::u16string_view tail, SearchPlan& plan)
{
    const StoreResult<bool> categories = session.hasTable("expense_category");
    if (categories.failed())
        return std::nullopt;
    plan = {};
    if (!filter.search.empty()) {
        if (characterCount(filter.search) >= kIndexedLength && search.buildSearchIndex()) {
            plan = {SearchWay::Index, ftsPhrase(filter.search)};
        } else {
            plan = {SearchWay::Scan, filter.search};
            if (!session.defineFunction(u"quillet_holds", 3, holdsFunction)) {
                session.writeErrorBlock(kSelectTag);
                return std::nullopt;
            }
        }
    }
    FilteredStatement made;
    std::u16string text = u"select ";
    text += columns;
    text += fromAndWhere(filter, *categories, plan.way, made);
    text += tail;
    made.text = std::move(text);
    return made;
}

namespace {

template <typename Row>
bool runFiltered(QuilletSession& session, const FilteredStatement& made, const ExpenseFilter& filter,
                 const SearchPlan& plan, Row row)
{
    DebugTrace(u"%s", made.text);
    SessionStatement select = session.select(made.text);
    bindFilter(select, filter, made, plan.bound);
    return select.each(row);
}

} // namespace

bool ExpenseSearch::list(const ExpenseFilter& filter, const ListedExpenseCallback& callback)
{
    SearchPlan plan;
    const std::optional<FilteredStatement> made = prepareFiltered(
        *this, session_, filter,
        u"e.id, e.expenseTime, e.cardType, e.expenseType, e.amount, e.message, e.storeName, c.name, ec.source",
        // The time's order, spelled as the index expense_time holds it so that no sort is needed.
        u" order by substr(e.expenseTime,1,10) desc, e.expenseTime desc", plan);
    if (!made)
        return false;
    // One row reused for every row read: a year's list would otherwise clear and free tens of
    // thousands of records and category names. Every field is written for each row.
    ListedExpense row{};
    return runFiltered(session_, *made, filter, plan, [&callback, &row](StoreStatement& select) {
        readExpenseColumns(select, row.record);
        row.category.assign(select.columnIsNull(7) ? kUncategorised : select.columnText(7));
        // A user's 미분류 has a row without a category and keeps its source.
        row.source = select.columnIsNull(8) ? ExpenseCategorySource::None : sourceOfStoredNumber(select.columnInt(8));
        callback(row);
    });
}

bool ExpenseSearch::summaryByCard(const ExpenseFilter& filter, const ExpenseSummaryCallback& callback)
{
    SearchPlan plan;
    const std::optional<FilteredStatement> made =
        prepareFiltered(*this, session_, filter,
                        u"e.cardType, substr(e.expenseTime,1,7) as billdate, count(*), sum(e.amount)",
                        u" group by e.cardType, billdate order by e.cardType asc, billdate desc", plan);
    if (!made)
        return false;
    return runFiltered(session_, *made, filter, plan,
                       [&callback](StoreStatement& select) { callback(summaryRowOf(select)); });
}

bool ExpenseSearch::summaryByCategory(const ExpenseFilter& filter, const CategorySummaryCallback& callback)
{
    SearchPlan plan;
    const std::optional<FilteredStatement> made = prepareFiltered(
        *this, session_, filter, u"c.name, substr(e.expenseTime,1,7) as billdate, count(*), sum(e.amount)",
        u" group by c.id, billdate order by c.id is null, c.position, billdate desc", plan);
    if (!made)
        return false;
    return runFiltered(session_, *made, filter, plan, [&callback](StoreStatement& select) {
        CategorySummaryRow row;
        row.category = select.columnIsNull(0) ? std::u16string(kUncategorised) : std::u16string(select.columnText(0));
        row.billDate = std::u16string(select.columnText(1));
        row.count = select.columnInt(2);
        row.amount = select.columnInt64(3);
        callback(row);
    });
}

CategorySpendingSeries buildCategorySpendingSeries(std::u16string_view fromDate, std::u16string_view toDate,
                                                   std::span<const std::u16string> categoryOrder,
                                                   std::span<const CategorySummaryRow> summaryRows)
{
    // The card series does the months; each category stands in for a card by its place in the
    // order (a category missing from the order goes after the others, as it first comes).
    std::unordered_map<std::u16string, std::int32_t> place;
    std::vector<std::u16string> names(categoryOrder.begin(), categoryOrder.end());
    for (std::size_t i = 0; i < names.size(); ++i)
        place.emplace(names[i], static_cast<std::int32_t>(i));
    std::vector<ExpenseSummaryRow> rows;
    rows.reserve(summaryRows.size());
    for (const CategorySummaryRow& row : summaryRows) {
        auto [found, added] = place.emplace(row.category, static_cast<std::int32_t>(names.size()));
        if (added)
            names.push_back(row.category);
        ExpenseSummaryRow cardRow{};
        cardRow.cardType = found->second;
        copyText(cardRow.billDate, row.billDate);
        cardRow.count = row.count;
        cardRow.amount = row.amount;
        rows.push_back(cardRow);
    }
    SpendingSeries cards = buildSpendingSeries(fromDate, toDate, rows);
    CategorySpendingSeries series;
    series.months = std::move(cards.months);
    for (const std::int32_t index : cards.cardTypes)
        series.categories.push_back(names[static_cast<std::size_t>(index)]);
    series.amounts = std::move(cards.amounts);
    series.unplacedRows = cards.unplacedRows;
    series.unplacedAmount = cards.unplacedAmount;
    return series;
}
