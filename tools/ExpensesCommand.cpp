// quillet expenses: the list or the monthly summary of a date range, read from data.db through
// the same store queries the book uses, as an aligned table, as CSV or as an accounting journal;
// narrowed, as in the book, to one card, one category or a searched text.

#include "categories/CategoryNames.h"
#include "parser/CardTypes.h"
#include "platform/AmountFormat.h"
#include "platform/DebugOutput.h"
#include "platform/FixedText.h"
#include "platform/TextConvert.h"
#include "store/CardTables.h"
#include "store/ExpenseCategories.h"
#include "store/ExpenseDAO.h"
#include "store/ExpenseSearch.h"
#include "store/SpendingSeries.h"
#include "store/UserCards.h"
#include "tools/CommandRegistry.h"
#include "tools/Csv.h"
#include "tools/JournalExport.h"
#include "tools/StoreCommand.h"
#include "tools/TextTable.h"
#include "tools/TrashCommand.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Given to --card, this sets no card filter, the same as leaving the option out.
constexpr std::string_view kAllCards = "전체";

// --db and --trace come with the command (DataDbOptions); `expenses delete` takes them too.
struct ExpensesOptions : DataDbOptions {
    // Both dates stay text: in the form YYYY-MM-DD, text order is day order.
    std::string fromDate;
    std::string toDate;
    std::string card;
    std::string category;
    std::string search;
    // Checked even without --summary, though only a summary uses it.
    std::string by = "card";
    std::string journal;
    bool summary = false;
    bool csv = false;
};

// One listed row, kept small: a year of a busy card holder is tens of thousands of rows.
struct ListedRow {
    // One type serves the expenses and both summaries, so some fields are fillers: summary rows
    // have id 0 and expenseType 0, and a single expense has count 1.
    std::int32_t id;
    // -1 in a summary by category, whose groups are not tied to one card.
    std::int32_t cardType;
    std::int32_t expenseType;
    std::int32_t count;
    std::int64_t amount; // a summary row's sum passes 32 bits
    std::string time; // expenseTime, or billDate for a summary row
    std::string storeName;
    std::string message;
    std::string category; // the group's category in a summary by category
    // This and foreignAmount are filled after the query, and only for the CSV list of expenses.
    std::string currency; // an overseas approval's; empty for won
    std::string foreignAmount;
};

// The callback holds a reference to rows, so the vector must outlive the query. Every text is
// converted into a string the row owns, and nothing of the record is needed once the callback
// returns. The values are given by position: a field added to ListedRow has to be added at the
// same place here and in the two functions below.
ListedExpenseCallback detailRowsInto(std::vector<ListedRow>& rows)
{
    return [&rows](const ListedExpense& row) {
        const ExpenseRecord& record = row.record;
        rows.push_back({record.id, record.cardType, record.expenseType, 1, record.amount,
                        toUtf8(textOf(record.expenseTime)), toUtf8(textOf(record.storeName)),
                        toUtf8(textOf(record.message)), toUtf8(row.category), {}, {}});
    };
}

ExpenseSummaryCallback summaryRowsInto(std::vector<ListedRow>& rows)
{
    return [&rows](const ExpenseSummaryRow& row) {
        rows.push_back({0, row.cardType, 0, row.count, row.amount, toUtf8(textOf(row.billDate)), {}, {}, {}, {}, {}});
    };
}

CategorySummaryCallback categoryRowsInto(std::vector<ListedRow>& rows)
{
    return [&rows](const CategorySummaryRow& row) {
        rows.push_back({0, -1, 0, row.count, row.amount, toUtf8(row.billDate), {}, {}, toUtf8(row.category), {}, {}});
    };
}

// The store reports failures only through its trace; the command keeps the trace to itself
// (shown with --trace) and reads the store's error blocks from it.
class StoreTrace {
public:
    // Installing the sink returns the one it replaces, which is kept for the destructor. The
    // lambda captures this object's address; a copy would leave the sink pointing at the original
    // and restore the old sink twice, hence the deleted copies.
    explicit StoreTrace(bool echo)
        : previous_(setDebugSink([this, echo](std::u16string_view text) {
              // Collecting everything in one string lets firstError find a line that arrived in
              // several calls.
              text_ += text;
              if (echo)
                  std::fputs(toUtf8(text).c_str(), stderr);
          }))
    {
    }
    // Restoring here covers every return from the code that holds the trace, the early ones
    // included.
    ~StoreTrace() { setDebugSink(std::move(previous_)); }
    StoreTrace(const StoreTrace&) = delete;
    StoreTrace& operator=(const StoreTrace&) = delete;

    // The store's error line, "[[ERROR:...]] message)", or empty when there was none.
    std::string firstError() const
    {
        const std::size_t start = text_.find(u"[[ERROR:");
        if (start == std::u16string::npos)
            return {};
        // The length is the distance to the line's end: with the block at 2 and the line break at
        // 16, 14 characters are taken. When no line break follows, find gives npos, the difference
        // exceeds what is left, and substr stops at the end of the text.
        return toUtf8(text_.substr(start, text_.find(u"\r\n", start) - start));
    }

private:
    // Must stay declared before previous_. Members are initialised in this order, and initialising
    // previous_ installs the sink that appends to this string.
    std::u16string text_;
    DebugSink previous_;
};

// The command's words for a data.db it cannot use, as it has always said them: SQLite's own for a
// file that is no database.
std::string expensesProblemWording(const std::string& database, DatabaseProblem problem)
{
    // For these two problems the path says enough; the others name the file and then a reason.
    if (problem == DatabaseProblem::Missing || problem == DatabaseProblem::NotAFile)
        return "no database file at " + database;
    const std::string_view reason =
        problem == DatabaseProblem::NotADatabase ? "file is not a database" : databaseProblemText(problem);
    return "cannot read expenses from " + database + ": " + std::string(reason);
}

// YYYY-MM-DD naming a real day: the store compares days as text, so anything else would give a
// silently wrong range.
bool isCalendarDate(const std::string& text) { return parseDay(toUtf16(text)).has_value(); }

// For the tables only. The CSV writes plain digits, so that a program reading it gets a number.
std::string groupedAmount(std::int64_t amount)
{
    return toUtf8(formatAmount(amount));
}

// The names of the cards the user added for taught layouts, by index.
using UserCardNames = std::map<std::int32_t, std::string>;

// Read once into a map, so naming a row's card costs no query and still works after the store is
// no longer at hand, when the output is printed.
UserCardNames userCardNames(ExpenseDAO& store)
{
    UserCardNames names;
    UserCards(store).list([&names](const UserCard& card) { names.emplace(card.cardType, toUtf8(card.name)); });
    return names;
}

std::string cardName(std::int32_t cardType, const UserCardNames& userCards)
{
    // The user's cards are asked first, then the card table. A type that neither can name, say 57,
    // is shown as (57), so the row stays identifiable.
    if (const auto user = userCards.find(cardType); user != userCards.end())
        return user->second;
    const std::u16string_view name = cardTypeName(cardType);
    return name.empty() ? "(" + std::to_string(cardType) + ")" : toUtf8(name);
}

std::string allCardNames(const UserCardNames& userCards)
{
    // The table's cards come first in index order, then the user's, which the map also gives in
    // index order.
    std::string names;
    for (int i = 0; i < kCardTypeCount; ++i)
        names += (i > 0 ? ", " : "") + toUtf8(cardTypeName(i));
    for (const auto& [cardType, name] : userCards)
        names += ", " + name;
    return names;
}

// The card an option names: one of the table's, or one the user added.
std::optional<std::int32_t> namedCard(const std::string& name, const UserCardNames& userCards)
{
    // 0 is a valid index, hence the test for at least 0. A name in the card table wins over a
    // user's card of the same name.
    if (const std::int32_t cardType = cardTypeIndex(toUtf16(name)); cardType >= 0)
        return cardType;
    // The map is keyed by type, so finding a name means going through it; the match is exact, and
    // of two equal names the lower type is taken.
    for (const auto& [cardType, userName] : userCards)
        if (userName == name)
            return cardType;
    return std::nullopt;
}

void printDetailTable(const std::vector<ListedRow>& rows, const UserCardNames& userCards)
{
    TextTable table;
    table.addColumn("번호", TextTable::Align::Right);
    table.addColumn("사용일자", TextTable::Align::Left);
    table.addColumn("카드종류", TextTable::Align::Left);
    table.addColumn("사용장소", TextTable::Align::Left);
    table.addColumn("사용금액", TextTable::Align::Right);
    table.addColumn("분류", TextTable::Align::Left);
    std::int64_t total = 0;
    for (const ListedRow& row : rows) {
        table.addRow({std::to_string(row.id), row.time, cardName(row.cardType, userCards), row.storeName,
                      groupedAmount(row.amount), row.category});
        total += row.amount;
    }
    // One cell for each of the six columns, with the number of rows in the second. Rows of 12000
    // and 3500 give 2건 and the sum 15500, formatted like the amounts above it.
    table.addFooter({"합계", std::to_string(rows.size()) + "건", "", "", groupedAmount(total), ""});
    std::fputs(table.render().c_str(), stdout);
}

void printSummaryTable(const std::vector<ListedRow>& rows, bool byCategory, const UserCardNames& userCards)
{
    TextTable table;
    table.addColumn(byCategory ? "분류" : "카드종류", TextTable::Align::Left);
    table.addColumn("청구년월", TextTable::Align::Left);
    table.addColumn("사용건수", TextTable::Align::Right);
    table.addColumn("사용금액", TextTable::Align::Right);
    // Each row stands for a group, so the expenses are counted from the rows' own counts: groups
    // of 3 and 2 give 5, where the number of rows would give 2.
    std::int64_t count = 0;
    std::int64_t total = 0;
    for (const ListedRow& row : rows) {
        table.addRow({byCategory ? row.category : cardName(row.cardType, userCards), row.time, std::to_string(row.count),
                      groupedAmount(row.amount)});
        count += row.count;
        total += row.amount;
    }
    table.addFooter({"합계", "", std::to_string(count), groupedAmount(total)});
    std::fputs(table.render().c_str(), stdout);
}

void printDetailCsv(const std::vector<ListedRow>& rows, const UserCardNames& userCards)
{
    // The names here and the values in the loop must keep the same order, since nothing else ties
    // a value to its column.
    std::string text = csvRecord({"id", "expenseTime", "cardType", "cardName", "expenseType", "amount",
                                  "storeName", "message", "category", "currency", "foreignAmount"});
    // spreadsheetText is applied before csvRecord, so its apostrophe ends up inside any quotes.
    // Amounts skip it: a negative one begins with a minus sign and would otherwise turn into text.
    for (const ListedRow& row : rows)
        text += csvRecord({std::to_string(row.id), row.time, std::to_string(row.cardType), cardName(row.cardType, userCards),
                           std::to_string(row.expenseType), std::to_string(row.amount),
                           spreadsheetText(row.storeName), spreadsheetText(row.message),
                           spreadsheetText(row.category), row.currency, row.foreignAmount});
    std::fputs(text.c_str(), stdout);
}

void printSummaryCsv(const std::vector<ListedRow>& rows, bool byCategory, const UserCardNames& userCards)
{
    // Grouped by category, the rows carry no real card type, so this form has its own header
    // without the card columns.
    if (byCategory) {
        std::string text = csvRecord({"category", "billDate", "count", "amount"});
        for (const ListedRow& row : rows)
            text += csvRecord({spreadsheetText(row.category), row.time, std::to_string(row.count),
                               std::to_string(row.amount)});
        std::fputs(text.c_str(), stdout);
        return;
    }
    std::string text = csvRecord({"cardType", "cardName", "billDate", "count", "amount"});
    for (const ListedRow& row : rows)
        text += csvRecord({std::to_string(row.cardType), cardName(row.cardType, userCards), row.time, std::to_string(row.count),
                           std::to_string(row.amount)});
    std::fputs(text.c_str(), stdout);
}

// Only writes the message; the caller still has to return a failing status.
void fail(const std::string& reason)
{
    std::fprintf(stderr, "quillet expenses: %s\n", reason.c_str());
}

// Runs after the store has been read and takes all it needs from the rows, the categories and the
// card names collected there.
int printJournal(const ExpensesOptions& options, const std::vector<ListedRow>& rows,
                 const std::vector<CategoryEntry>& categories, const UserCardNames& userCards)
{
    std::vector<JournalExpense> expenses;
    expenses.reserve(rows.size());
    for (const ListedRow& row : rows) {
        // Found by comparing the row's category with the current names, so a renamed category
        // still leads to its default name. A row whose category matches no entry passes an empty
        // one.
        std::string defaultName;
        for (const CategoryEntry& category : categories)
            if (toUtf8(category.name) == row.category)
                defaultName = toUtf8(category.defaultName);
        // Only a user's card passes a name. For a card of the table the name is left empty and the
        // type number has to identify it.
        const auto user = userCards.find(row.cardType);
        expenses.push_back({row.id, row.time, row.cardType, user != userCards.end() ? user->second : std::string(),
                            row.amount, row.expenseType == kExpenseCancellation, row.storeName, row.category,
                            defaultName});
    }
    // The parser accepts just hledger and beancount, and an empty value does not get here, so
    // whatever is not hledger is beancount.
    const JournalFormat format = options.journal == "hledger" ? JournalFormat::Hledger : JournalFormat::Beancount;
    const JournalText journal =
        writeJournal(format, expenses, "quillet expenses " + options.fromDate + " to " + options.toDate);
    // The journal is written even when expenses were left out. The notes about those go to stderr,
    // which keeps a redirected journal free of them, and the status becomes 1 so that a script
    // notices the gap.
    std::fputs(journal.text.c_str(), stdout);
    for (const std::int64_t id : journal.skipped)
        fail("expense " + std::to_string(id) + " was left out: its time holds no valid date");
    return journal.skipped.empty() ? 0 : 1;
}

// Works in three stages: the options are checked, everything is read into memory while the store
// is open, and only then is anything printed. An error found in the first two stages therefore
// leaves stdout without a partial table.
int listExpenses(const ExpensesOptions& options)
{
    // Checked here rather than by the parser: `expenses delete` needs neither.
    for (const auto& [value, name] : {std::pair{&options.fromDate, "--from"}, std::pair{&options.toDate, "--to"}})
        if (value->empty()) {
            fail(std::string(name) + " is required");
            return 1;
        }
    for (const std::string* date : {&options.fromDate, &options.toDate})
        if (!isCalendarDate(*date)) {
            fail("'" + *date + "' is not a date of the form YYYY-MM-DD");
            return 1;
        }
    // Comparing as text is valid only because both values passed the date check above: 2024-01-31
    // sorts before 2024-02-01. Equal dates pass and give a range of one day.
    if (options.fromDate > options.toDate) {
        fail("--from " + options.fromDate + " is after --to " + options.toDate);
        return 1;
    }
    if (options.by != "card" && options.by != "category") {
        fail("--by takes card or category, not '" + options.by + "'");
        return 1;
    }
    // Summaries hold groups while a journal needs single expenses, and both CSV and journal would
    // claim stdout.
    if (!options.journal.empty() && (options.summary || options.csv)) {
        fail("--journal writes every expense; it goes with neither --summary nor --csv");
        return 1;
    }

    ExpenseFilter filter;
    filter.fromDate = toUtf16(options.fromDate);
    filter.toDate = toUtf16(options.toDate);
    // Left unset when the option is empty, because an empty name would otherwise be looked for as
    // a category.
    if (!options.category.empty())
        filter.category = toUtf16(options.category);
    filter.search = toUtf16(options.search);
    const bool byCategory = options.by == "category";

    // Declared outside the callback because the printing below uses them after it has returned.
    std::vector<ListedRow> rows;
    std::vector<CategoryEntry> categories;
    UserCardNames userCards;
    const DataDbUse use{"expenses", options.database, options.trace, true, expensesProblemWording};
    const int read = withDataDb(use, [&](ExpenseDAO& store) {
        // Must exist before the first query, or an error in that query would miss firstError.
        StoreTrace trace(options.trace);
        userCards = userCardNames(store);
        if (!options.card.empty() && options.card != kAllCards) {
            const std::optional<std::int32_t> cardType = namedCard(options.card, userCards);
            if (!cardType) {
                fail("unknown card '" + options.card + "'; the cards are " + std::string(kAllCards) + " (all), " +
                     allCardNames(userCards));
                return 1;
            }
            filter.cardType = *cardType;
        }
        // When this read fails, the name check below is skipped and categories stays empty; an
        // error the store traced for it is then reported by the check at the end of the callback.
        std::optional<std::vector<CategoryEntry>> list = ExpenseCategories(store).categories();
        if (list)
            categories = *std::move(list);
        // A mistyped name would otherwise give an empty result that looks like a period without
        // spending. 미분류 is let through by its constant, so it need not be in the list.
        if (list && filter.category && *filter.category != kUncategorised &&
            std::ranges::none_of(categories, [&](const CategoryEntry& c) { return c.name == *filter.category; })) {
            std::string names;
            for (const CategoryEntry& c : categories)
                names += toUtf8(c.name) + ", ";
            fail("unknown category '" + options.category + "'; the categories are " + names + toUtf8(kUncategorised));
            return 1;
        }
        // One of the three queries fills rows. Without --summary the grouping is ignored and
        // single expenses are listed.
        ExpenseSearch search(store);
        if (options.summary && byCategory)
            search.summaryByCategory(filter, categoryRowsInto(rows));
        else if (options.summary)
            search.summaryByCard(filter, summaryRowsInto(rows));
        else
            search.list(filter, detailRowsInto(rows));
        // An overseas approval's currency and foreign amount, kept beside the expense.
        if (!options.summary && options.csv) {
            // The terms are fetched in one query and matched by expense id. The table and the
            // journal do not show them, so the query is spared there. An expense without foreign
            // terms keeps both columns empty.
            if (const auto terms = CardTables(store).allTerms()) {
                for (ListedRow& row : rows) {
                    const auto found = terms->find(row.id);
                    if (found != terms->end() && found->second.foreign) {
                        row.currency = toUtf8(found->second.foreign->currency);
                        row.foreignAmount = toUtf8(found->second.foreign->amount);
                    }
                }
            }
        }
        // Placed last so that it covers every read above, the card names and foreign terms
        // included. The search calls hand back nothing that is tested here, so a traced error
        // fails the command even when some rows had already arrived.
        if (const std::string storeError = trace.firstError(); !storeError.empty()) {
            fail("cannot read expenses from " + options.database + ": " + storeError);
            return 1;
        }
        return 0;
    });
    // The reason is already on stderr by now, so the status is passed on without another message.
    if (read != 0)
        return read;

    if (!options.journal.empty())
        return printJournal(options, rows, categories, userCards);
    if (options.summary)
        options.csv ? printSummaryCsv(rows, byCategory, userCards) : printSummaryTable(rows, byCategory, userCards);
    else
        options.csv ? printDetailCsv(rows, userCards) : printDetailTable(rows, userCards);
    return 0;
}

const CommandRegistration registration([](CLI::App& app) {
    // Shared with `expenses delete` through the DataDbOptions base, so both see the same --db and
    // --trace. The callback's copy of the pointer keeps the object alive until parsing fills it.
    auto options = std::make_shared<ExpensesOptions>();
    CLI::App* expenses = addDataDbCommand(
        app, "expenses",
        "List the expenses of a date range in data.db (newest first), or with --summary one\n"
        "row per card and month. The last line of the table is the total.",
        *options);
    expenses->add_option("--from", options->fromDate, "first day, YYYY-MM-DD (inclusive; required)");
    expenses->add_option("--to", options->toDate, "last day, YYYY-MM-DD (inclusive; required)");
    expenses->add_option("--card", options->card, "one card by its name, e.g. 신한카드; 전체 means all cards");
    expenses->add_option("--category", options->category, "one category by its name; 미분류 for the uncategorised");
    expenses->add_option("--search", options->search,
                         "only expenses whose shop, message or memo holds this text (any part of a word)");
    expenses->add_flag("--summary", options->summary, "one row per card (or category, see --by) and month");
    expenses->add_option("--by", options->by, "what the summary groups by: card (the default) or category");
    expenses->add_option("--journal", options->journal,
                         "write the expenses as a journal for hledger or beancount (Expenses:<category> against\n"
                         "the card's account; a cancellation reverses)")
        ->check(CLI::IsMember({"hledger", "beancount"}));
    expenses->add_flag("--csv", options->csv, "CSV with a header row (RFC 4180) instead of the table");
    addExpensesDeleteCommand(*expenses, *options);
    // CLI11 runs a command's callback even when one of its subcommands was chosen. Without this
    // test `expenses delete` would also start a listing, which would fail for want of --from and
    // put its own exit status in place.
    expenses->callback([options, expenses] {
        if (expenses->get_subcommands().empty())
            commandExitStatus() = listExpenses(*options);
    });
});

} // namespace
