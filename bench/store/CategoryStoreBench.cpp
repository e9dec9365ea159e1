// Categories and the search over a data.db of 100,000 expenses (2021-2023), with 20 rules and 500
// learned shops:
//   1. the store of the watcher (ExpenseDAO::addExpense with the message's origin), which now
//      categorises each expense and feeds the search index: per-call time, median, p99 and worst
//      (target p99 < 5 ms);
//   2. the book's list of a year with a category filter, a search, or both: per-query time,
//      median and worst over repeated runs (target < 100 ms);
//   3. once: categorising the 100,000 older expenses (rules apply) and building the search index.
//
//   build/bin/category_store_bench [stores]     (default 2000; QUILLET_BENCH_DIR: where data.db goes)

#include "platform/DebugOutput.h"
#include "platform/FixedText.h"
#include "platform/TextConvert.h"
#include "store/CategoryRules.h"
#include "store/DatabaseSchema.h"
#include "store/ExpenseCategories.h"
#include "store/ExpenseDAO.h"
#include "store/ExpenseSearch.h"
#include "store/MessageOrigin.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Builds a throwaway data.db, takes it step by step from an uncategorised book to an indexed one,
// and times the store and the list at the stages between. fillOlderBook writes plain rows, teach
// adds rules and remembered shops, and main then reapplies the rules, times single stores, builds
// the index, times stores again and finally runs the queries. Each stage relies on the state the
// one before left in the same file, so the order cannot be changed without changing what the
// figures mean. Times are gathered in lists of milliseconds that percentile reduces to the printed
// numbers.
constexpr int kExpenseCount = 100'000;
// An odd number gives a true middle: 15 runs times 0.5 is 7.5, cut to index 7, the eighth of the
// sorted times.
constexpr int kQueryRuns = 15;

// Shops as card texts name them: brands of the shipped table, with branches and till numbers, and
// shops no table knows.
constexpr const char16_t* kShops[] = {
    u"스타벅스 강남점", u"GS25 역삼점",  u"CU 선릉점",     u"이마트 성수점",  u"배달의민족",   u"쿠팡이츠",
    u"카카오T택시",     u"SK에너지",    u"GS칼텍스",      u"교촌치킨",       u"김밥천국",     u"올리브영",
    u"쿠팡",            u"넷플릭스",    u"약국",          u"교보문고",       u"투썸플레이스", u"메가MGC커피",
    u"동상이몽",        u"고기굽는집",  u"행복한 꽃집",   u"(주)인터파크",   u"롯데마트",     u"세븐일레븐 별나라점",
};

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes its own copy to sort, so the caller's list keeps its order. The index is p times the
// count, cut down to a whole number and held to the last element: with 2,000 values 0.5 reads
// index 1000, and 1.0 would read 2000 but is held to 1999, the worst. values must hold at least
// one time, since size() - 1 wraps around on an empty list.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

std::filesystem::path benchFolder()
{
    // An empty variable counts as not set. A folder named here must already exist, because mkdtemp
    // creates only the last part of the path.
    const char* chosen = std::getenv("QUILLET_BENCH_DIR");
    std::string pattern = ((chosen && *chosen) ? std::filesystem::path(chosen) : std::filesystem::temp_directory_path()) /
                          "quillet-category-bench-XXXXXX";
    // mkdtemp replaces the six X's in place, so it needs a writable string that ends in them;
    // afterwards pattern holds the name of the new folder.
    if (!::mkdtemp(pattern.data())) {
        std::perror("category_store_bench: mkdtemp");
        std::exit(1);
    }
    return pattern;
}

// 100,000 expenses written as an older release wrote them: no category, no search index.
void fillOlderBook(const std::filesystem::path& file)
{
    // Writes through SQLite directly, so none of the store's own categorising runs on these rows.
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // One transaction around all rows; without it each insert would commit by itself, 100,000
    // times.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare16_v2(db, u"insert into expense (expenseTime, cardType, expenseType, amount, message, storeName) "
                             u"values (?, ?, 0, ?, ?, ?)", -1, &insert, nullptr);
    // The fixed seed gives the same sequence of draws in each run, so figures can be compared
    // between runs.
    std::mt19937 random(23);
    for (int i = 0; i < kExpenseCount; ++i) {
        // day runs from 0 to 1094 and drives year, month and day of month together. Day 400 gives
        // 2021 + 1 = 2022, month 1 + 35 / 31 = 2 and day 1 + 400 % 28 = 9, so 2022-02-09. The day
        // of the month stays within 1 to 28, which exists in every month.
        const int day = static_cast<int>(random() % (3 * 365));
        char time[20];
        std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d:00", 2021 + day / 365, 1 + (day % 365) / 31 % 12,
                      1 + day % 28, static_cast<int>(random() % 24), static_cast<int>(random() % 60));
        const std::u16string shop = kShops[random() % std::size(kShops)];
        const int amount = 1000 + static_cast<int>(random() % 100'000);
        const std::u16string message = u"[KB카드]홍*동님 " + shop + u" " + toUtf16(std::to_string(amount)) + u"원 사용";
        // SQLITE_TRANSIENT makes SQLite copy the text. The strings end with each pass of the loop,
        // while the statement keeps its bindings until they are replaced.
        sqlite3_bind_text(insert, 1, time, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, static_cast<int>(random() % 27));
        sqlite3_bind_int(insert, 3, amount);
        // The length is in bytes, two for each UTF-16 unit.
        sqlite3_bind_text16(insert, 4, message.data(), static_cast<int>(message.size() * 2), SQLITE_TRANSIENT);
        sqlite3_bind_text16(insert, 5, shop.data(), static_cast<int>(shop.size() * 2), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(insert);
    }
    // sqlite3_close refuses to close a connection that still has an unfinalised statement.
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void teach(ExpenseDAO& store)
{
    CategoryRules rules(store);
    // Odd numbers make a Contains rule such as 가게1, even ones a Matches rule with stars such as
    // *상회0*. Neither word occurs in a name of kShops.
    for (int i = 0; i < 20; ++i) {
        UserRule rule;
        rule.shopCondition = i % 2 ? ShopCondition::Contains : ShopCondition::Matches;
        rule.shopText = i % 2 ? u"가게" + toUtf16(std::to_string(i)) : u"*상회" + toUtf16(std::to_string(i)) + u"*";
        rule.category = u"기타";
        rules.addRule(rule);
    }
    // 500 learned shops: the user's choices, each remembered.
    sqlite3* db = nullptr;
    // Goes straight to the table over a second connection to the file that store has open. With no
    // BEGIN, the statement is its own transaction and holds no lock afterwards.
    const std::string path = toUtf8(store.path());
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "insert into shop_memory (memoryKey, shop, categoryId, learnedAt) "
                 "select '가게기억' || value, '가게기억' || value, 1, '2023-01-01 00:00:00' from generate_series(1, 500)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char** argv)
{
    // The three series take a quarter, a half and the whole of this number: 2000 gives 500 plain
    // inserts, 1000 stores before the index and 2000 after it.
    const int stores = argc > 1 ? std::atoi(argv[1]) : 2000;
    // Drops the debug output, so that writing it does not count in the times.
    setDebugSink([](std::u16string_view) {});
    const std::filesystem::path folder = benchFolder();
    const std::filesystem::path file = folder / "data.db";
    std::string error;
    // The tables must exist before fillOlderBook, which only inserts.
    if (!createDatabase(toUtf16(file.string()), error)) {
        std::fprintf(stderr, "category_store_bench: %s\n", error.c_str());
        return 1;
    }
    fillOlderBook(file);
    ExpenseDAO store(toUtf16(file.string()));
    store.open();
    ExpenseCategories categories(store);
    teach(store);

    std::printf("category_store_bench: %d expenses in %s\n", kExpenseCount, file.c_str());
    Clock::time_point start = Clock::now();
    // Has to come after teach, so that the rules are there to apply, and before the timed stores,
    // so that it meets only the older expenses.
    const CategoryEdit applied = categories.reapplyRules();
    std::printf("  categorising the older expenses (rules apply): %d changed in %.0f ms\n", applied.changed,
                millisecondsSince(start));
    // 1. The watcher's store, before and after the search index exists, beside the delivered
    //    insert alone (its own transaction, same file) as the floor of what a store costs.
    std::mt19937 random(5);
    // Ends each message text and never restarts between the series, so no two texts or their
    // digests come from the same message. A repeated text could be taken for one already stored,
    // and watcherStores ends the program on any outcome but Stored.
    int serial = 0;
    const auto nextExpense = [&](ExpenseRecord& record, MessageOrigin& origin) {
        record = ExpenseRecord{};
        // All added expenses fall on the last day of 2023: the queries over 2022 do not see them,
        // the one over the whole range does.
        copyText(record.expenseTime, u"2023-12-31 12:00:00");
        record.cardType = static_cast<std::int32_t>(random() % 27);
        record.amount = 1000 + static_cast<std::int32_t>(random() % 50'000);
        const std::u16string shop = kShops[random() % std::size(kShops)];
        copyText(record.storeName, shop);
        const std::u16string text = u"[KB카드]홍*동님 12/31 12:00 " + shop + u" 사용 " + toUtf16(std::to_string(++serial));
        copyText(record.message, text);
        origin = {u"15881788", u"2023-12-31 12:00:00", messageTextDigest(text)};
    };
    const auto report = [&](const char* name, const std::vector<double>& times, const char* target) {
        std::printf("  %-52s %d stores: median %.2f ms, p99 %.2f ms, worst %.2f ms%s\n", name,
                    static_cast<int>(times.size()), percentile(times, 0.5), percentile(times, 0.99),
                    percentile(times, 1.0), target);
    };
    const auto watcherStores = [&](int count) {
        std::vector<double> times;
        for (int i = 0; i < count; ++i) {
            ExpenseRecord record;
            MessageOrigin origin;
            nextExpense(record, origin);
            // The clock starts after the record is made, so inventing the expense is not counted.
            const Clock::time_point begun = Clock::now();
            if (store.addExpense(record, origin, AlreadyStoredRule::MessageOnly).outcome != MessageStoreOutcome::Stored) {
                std::fprintf(stderr, "category_store_bench: a store failed\n");
                std::exit(1);
            }
            times.push_back(millisecondsSince(begun));
        }
        return times;
    };
    {
        // A connection of its own, closed at the end of the block, so it is gone before the
        // watcher's stores are timed.
        sqlite3* raw = nullptr;
        sqlite3_open(file.c_str(), &raw);
        std::vector<double> times;
        for (int i = 0; i < stores / 4; ++i) {
            ExpenseRecord record;
            MessageOrigin origin;
            nextExpense(record, origin);
            const Clock::time_point begun = Clock::now();
            // IMMEDIATE takes the write lock at the start instead of at the first write.
            // Preparing, finalising and committing all lie inside the timed span, as one store on
            // its own would pay for them.
            sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare16_v2(raw, u"insert into expense (expenseTime,cardtype,expenseType,amount,message,storeName) "
                                      u"values (?,?,?,?,?,?)", -1, &insert, nullptr);
            // SQLITE_STATIC makes no copy; record outlives the statement, which is finalised in
            // the same pass.
            sqlite3_bind_text16(insert, 1, record.expenseTime, -1, SQLITE_STATIC);
            sqlite3_bind_int(insert, 2, record.cardType);
            sqlite3_bind_int(insert, 3, 0);
            sqlite3_bind_int(insert, 4, record.amount);
            sqlite3_bind_text16(insert, 5, record.message, -1, SQLITE_STATIC);
            sqlite3_bind_text16(insert, 6, record.storeName, -1, SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_finalize(insert);
            sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
            times.push_back(millisecondsSince(begun));
        }
        sqlite3_close(raw);
        report("the delivered insert alone (floor)", times, "");
    }
    // Must run before buildSearchIndex, or there would be no figure without the index to compare
    // with.
    report("watcher's store with categorising", watcherStores(stores / 2), " (target p99 < 5 ms)");
    start = Clock::now();
    // A failed build is only printed; the stores and queries after it still run.
    const bool indexed = ExpenseSearch(store).buildSearchIndex();
    std::printf("  building the search index: %s in %.0f ms\n", indexed ? "done" : "FAILED", millisecondsSince(start));
    report("watcher's store with categorising and the index", watcherStores(stores), " (target p99 < 5 ms)");

    // 2. The list of a year (about 33,000 expenses) with the filter and the search.
    const struct {
        // The name is more than a label: one that starts with "whole" selects the range of three
        // years below, so renaming that entry changes its query.
        const char* name;
        std::optional<std::u16string> category;
        std::u16string search;
    } queries[] = {
        {"category 편의점·마트", u"편의점·마트", {}},
        {"search '스타벅스' (index)", std::nullopt, u"스타벅스"},
        {"search '역삼' (scan)", std::nullopt, u"역삼"},
        {"category 카페·간식 + search '커피' (scan)", u"카페·간식", u"커피"},
        {"category 식비 + search '김밥천국' (index)", u"식비", u"김밥천국"},
        {"whole range, search '홍*동님' (every row)", std::nullopt, u"홍*동님"},
    };
    for (const auto& query : queries) {
        const bool whole = std::string(query.name).starts_with("whole");
        const ExpenseFilter filter{whole ? u"2021-01-01" : u"2022-01-01", whole ? u"2023-12-31" : u"2022-12-31", -1,
                                   query.category, query.search};
        std::vector<double> runs;
        std::size_t rows = 0;
        for (int run = 0; run < kQueryRuns; ++run) {
            // Reset for each run, so the printed number is the rows of one run and not the sum of
            // 15.
            rows = 0;
            start = Clock::now();
            // The routine only counts, so the time covers finding and reading the rows but no
            // display.
            ExpenseSearch(store).list(filter, [&rows](const ListedExpense&) { ++rows; });
            runs.push_back(millisecondsSince(start));
        }
        std::printf("  list, %-44s %6zu rows: median %6.1f ms, worst %6.1f ms %s\n", query.name, rows,
                    percentile(runs, 0.5), percentile(runs, 1.0),
                    whole ? "(no target: the answer is every row)" : "(target < 100 ms)");
    }
    // The store lets go of data.db before its folder is deleted.
    store.close();
    std::filesystem::remove_all(folder);
    // The targets are printed beside the figures but not checked, so a slow run also ends with 0.
    return 0;
}
