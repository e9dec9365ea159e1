// The store over a data.db of 100,000 expenses spread over three years (2021-2023):
//   the import's duplicate count, the list and the summary of one year, and inserts per second.
// Before the figures it prints SQLite's query plan for each statement, to show the indexes in use.
//
//   build/bin/store_bench [--benchmark_filter=...]     (QUILLET_BENCH_DIR: where data.db goes)

#include "platform/DebugOutput.h"
#include "platform/FixedText.h"
#include "platform/TextConvert.h"
#include "store/DatabaseSchema.h"
#include "store/ExpenseDAO.h"
#include "store/ExpenseStatements.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// Fills one data.db, makes two copies of it, prints the query plans and then lets Google Benchmark
// time counts, lists, summaries and inserts. g_data links the two halves: main and fillDatabase
// set its paths and samples, and the benchmark functions read them, so everything must be in place
// before RunSpecifiedBenchmarks. Each benchmark opens its own ExpenseDAO on one of the three files
// and closes it again. Only the insert benchmark writes, and it has a copy to itself, so the other
// figures do not depend on the order of the runs.
constexpr int kExpenseCount = 100'000;

// What identifies one stored expense for the duplicate count; day is the date alone, without the
// time.
struct Sample {
    std::u16string day;
    std::int32_t cardType;
    std::int32_t amount;
    std::u16string storeName;
};

struct BenchData {
    std::filesystem::path folder;
    std::u16string database;          // the 100,000 expenses with the delivered indexes
    std::u16string withoutIndexes;    // the same rows, no index: what the count costs without one
    std::u16string forInserts;        // a copy that the insert benchmark may grow
    std::vector<Sample> samples;      // stored expenses, to ask the duplicate count about
};

// Global because a registered benchmark function receives nothing but its State.
BenchData g_data;
// A row routine that counts the rows it is handed.
ExpenseRowCallback countInto(long long& rows)
{
    // The routine holds a reference, so rows must outlive it. DoNotOptimize keeps the compiler
    // from dropping the read of the record.
    return [&rows](const ExpenseRecord& record) {
        ++rows;
        benchmark::DoNotOptimize(record.amount);
    };
}

// A summary routine that counts the groups it is handed.
ExpenseSummaryCallback countGroupsInto(long long& groups)
{
    return [&groups](const ExpenseSummaryRow& group) {
        ++groups;
        benchmark::DoNotOptimize(group.amount);
    };
}

// SQLITE_DONE passes as well as SQLITE_OK, because that is what a finished insert returns from
// sqlite3_step. SQLITE_ROW would end the program, so this does not suit statements that return
// rows.
void check(int result, sqlite3* db, const char* what)
{
    if (result != SQLITE_OK && result != SQLITE_DONE) {
        std::fprintf(stderr, "store_bench: %s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

// For 0 to 99: 7 becomes "07". The fixed width matters below, where the day and the clock time are
// cut out of the text by position.
std::string twoDigits(int value)
{
    std::string text = std::to_string(value);
    if (value < 10)
        text.insert(text.begin(), '0');
    return text;
}

// Expenses in time order, as the watcher stores them: 20 cards, a few hundred shops, amounts in
// hundreds of won, one in thirty a cancellation.
void fillDatabase(const std::filesystem::path& path)
{
    std::string error;
    if (!createDatabase(toUtf16(path.string()), error)) {
        std::fprintf(stderr, "store_bench: %s\n", error.c_str());
        std::exit(1);
    }
    sqlite3* db = nullptr;
    check(sqlite3_open(path.c_str(), &db), db, "open");
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    sqlite3_stmt* insert = nullptr;
    // Uses the store's own insert statement, so the numbers 1 to 6 bound below must follow the
    // order of its parameters. The length is given in bytes, two for each UTF-16 unit.
    check(sqlite3_prepare16_v2(db, ExpenseStatements::kInsertExpense.data(),
                               static_cast<int>(ExpenseStatements::kInsertExpense.size() * 2), &insert, nullptr),
          db, "prepare");

    const char* shopWords[] = {"스타벅스", "이마트", "GS25", "CU", "홈플러스", "올리브영", "교보문고", "김밥천국"};
    // The same seed gives the same draws in each run, and so comparable figures.
    std::mt19937 random(20100302);
    const long long secondsInThreeYears = 3LL * 365 * 24 * 3600;
    for (int i = 0; i < kExpenseCount; ++i) {
        // Expenses lie about 946 seconds apart and the random part stays below 300, so second
        // always grows with i. The product reaches about 9.5 million million, far beyond 32 bits,
        // hence long long. For i = 50,000 the result is 47,304,000 plus the random part, which is
        // day 547 of the period, at noon.
        const long long second = secondsInThreeYears * i / kExpenseCount + static_cast<long long>(random() % 300);
        const int dayOfPeriod = static_cast<int>(second / 86400);
        // Day 547 gives 2021 + 1 = 2022 and day 182 of that year; 182 / 31 + 1 is month 6 and 182
        // % 31 + 1 is day 28, so 2022-06-28.
        const int year = 2021 + dayOfPeriod / 365;
        const int dayOfYear = dayOfPeriod % 365;
        const int month = dayOfYear / 31 + 1 > 12 ? 12 : dayOfYear / 31 + 1; // a plain 31-day calendar
        // Days 29 to 31 are folded into the 28th, so that the date exists in every month. The 28th
        // therefore holds the expenses of up to four days.
        const int day = dayOfYear % 31 + 1 > 28 ? 28 : dayOfYear % 31 + 1;
        const int secondOfDay = static_cast<int>(second % 86400);
        const std::string time = std::to_string(year) + "-" + twoDigits(month) + "-" + twoDigits(day) + " " +
                                 twoDigits(secondOfDay / 3600) + ":" + twoDigits(secondOfDay / 60 % 60) + ":" +
                                 twoDigits(secondOfDay % 60);
        const int cardType = static_cast<int>(random() % 20);
        const bool cancellation = random() % 30 == 0;
        // From 100 to 200,000 won in steps of 100, negative for a cancellation.
        const int amount = static_cast<int>(random() % 2000 + 1) * 100 * (cancellation ? -1 : 1);
        // Eight words with 60 numbers each make 480 possible shops.
        const std::string shop = std::string(shopWords[random() % 8]) + std::to_string(random() % 60);
        // substr(11, 5) cuts "HH:MM" out of "YYYY-MM-DD HH:MM:SS".
        const std::string message = "[KB카드]홍길동님 " + twoDigits(month) + "/" + twoDigits(day) + " " +
                                    time.substr(11, 5) + " " + shop + " " + std::to_string(amount) + "원 사용";

        const std::u16string time16 = toUtf16(time), shop16 = toUtf16(shop), message16 = toUtf16(message);
        // SQLite has to copy the text: the strings end with this pass, but the bindings stay on
        // the statement after the reset.
        sqlite3_bind_text16(insert, 1, time16.data(), static_cast<int>(time16.size() * 2), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, cardType);
        sqlite3_bind_int(insert, 3, cancellation ? 1 : 0);
        sqlite3_bind_int64(insert, 4, amount);
        sqlite3_bind_text16(insert, 5, message16.data(), static_cast<int>(message16.size() * 2), SQLITE_TRANSIENT);
        sqlite3_bind_text16(insert, 6, shop16.data(), static_cast<int>(shop16.size() * 2), SQLITE_TRANSIENT);
        check(sqlite3_step(insert), db, "insert");
        // Without the reset the next pass could not bind new values.
        sqlite3_reset(insert);
        // Takes rows 0, 97, 194 and so on, 1,031 in all, spread over the three years. The first
        // ten characters of the time are the day.
        if (i % 97 == 0)
            g_data.samples.push_back({time16.substr(0, 10), cardType, amount, shop16});
    }
    // The statement must be gone before sqlite3_close, which refuses a connection with one still
    // open.
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
}

void dropIndexes(const std::filesystem::path& path)
{
    sqlite3* db = nullptr;
    check(sqlite3_open(path.c_str(), &db), db, "open");
    // There is no "if exists" here, so an index renamed in the schema stops the program instead of
    // leaving an index in the file that is meant to have none.
    check(sqlite3_exec(db, "drop index expense_duplicate; drop index expense_day", nullptr, nullptr, nullptr), db,
          "drop index");
    sqlite3_close(db);
}

void printQueryPlan(const std::filesystem::path& path, const char* title, const std::u16string& statement)
{
    sqlite3* db = nullptr;
    check(sqlite3_open(path.c_str(), &db), db, "open");
    // EXPLAIN QUERY PLAN describes the statement without running it, so its parameters can stay
    // unbound.
    const std::string sql = "EXPLAIN QUERY PLAN " + toUtf8(statement);
    sqlite3_stmt* plan = nullptr;
    check(sqlite3_prepare_v2(db, sql.c_str(), -1, &plan, nullptr), db, "explain");
    std::printf("%s\n  %s\n", title, toUtf8(statement).c_str());
    // Column 3 of each plan row holds the readable text.
    while (sqlite3_step(plan) == SQLITE_ROW)
        std::printf("    %s\n", reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
    sqlite3_finalize(plan);
    sqlite3_close(db);
}

ExpenseQuery yearQuery(std::int32_t cardType)
{
    // Starts zeroed, so the fields not set here, such as amount and storeName, stay empty.
    ExpenseQuery query{};
    copyText(query.fromDate, u"2022-01-01");
    copyText(query.toDate, u"2022-12-31");
    query.cardType = cardType;
    return query;
}

void openOrFail(ExpenseDAO& store, benchmark::State& state)
{
    // After SkipWithError the timing loop of the caller does not run, and the benchmark is
    // reported with this error.
    if (!store.open())
        state.SkipWithError("cannot open data.db");
}

// The import asks this for every candidate message: is an expense of that day, card, amount
// and shop stored already?
void duplicateCount(benchmark::State& state, const std::u16string& database)
{
    ExpenseDAO store(database);
    openOrFail(store, state);
    std::size_t next = 0;
    long long found = 0;
    for (auto _ : state) {
        // Walks through the samples and begins again after the last, so successive counts ask
        // about different days and shops. Filling the query lies inside the timed loop and is part
        // of the figure.
        const Sample& sample = g_data.samples[next++ % g_data.samples.size()];
        ExpenseQuery query{};
        copyText(query.fromDate, sample.day);
        copyText(query.toDate, sample.day);
        query.cardType = sample.cardType;
        query.amount = sample.amount;
        copyText(query.storeName, sample.storeName);
        found += store.getExpenseDetailListCount(query);
    }
    // Every sample is a stored row, so each count should be at least 1 and the sum at least the
    // number of iterations. This guards against timing a query that finds nothing.
    if (found < static_cast<long long>(state.iterations()))
        state.SkipWithError("a stored expense was not counted");
    store.close();
}

void BM_DuplicateCount(benchmark::State& state)
{
    duplicateCount(state, g_data.database);
}

void BM_DuplicateCountWithoutIndexes(benchmark::State& state)
{
    duplicateCount(state, g_data.withoutIndexes);
}

void BM_DetailListOfOneYear(benchmark::State& state)
{
    ExpenseDAO store(g_data.database);
    openOrFail(store, state);
    // range(0) is the value given to Arg at the registration below.
    const ExpenseQuery query = yearQuery(static_cast<std::int32_t>(state.range(0)));
    long long rows = 0;
    for (auto _ : state) {
        // Set back in each iteration, so the counter shows the rows of one list and not a total
        // that grows with the iterations.
        rows = 0;
        store.getExpenseDetailList(query, countInto(rows));
    }
    state.counters["rows"] = static_cast<double>(rows);
    store.close();
}

void BM_SummaryOfOneYear(benchmark::State& state)
{
    ExpenseDAO store(g_data.database);
    openOrFail(store, state);
    const ExpenseQuery query = yearQuery(static_cast<std::int32_t>(state.range(0)));
    long long groups = 0;
    for (auto _ : state) {
        // Reset for the same reason as the rows of the detail list.
        groups = 0;
        store.getExpenseSummaryList(query, countGroupsInto(groups));
    }
    state.counters["groups"] = static_cast<double>(groups);
    store.close();
}

// Each insert is its own transaction, committed to disk, as the watcher stores one message.
void BM_AddExpense(benchmark::State& state)
{
    // The copy grows with each iteration, while the files behind the counts and lists keep their
    // 100,000 rows.
    ExpenseDAO store(g_data.forInserts);
    openOrFail(store, state);
    ExpenseRecord record{};
    copyText(record.expenseTime, u"2024-01-02 13:05:00");
    copyText(record.storeName, u"스타벅스");
    copyText(record.message, u"[KB카드]홍길동님 01/02 13:05 스타벅스 5,000원 사용");
    record.cardType = 4;
    for (auto _ : state) {
        // Gives each record another amount, so no two inserts in one run of the loop are
        // identical.
        ++record.amount;
        if (!store.addExpense(record))
            state.SkipWithError("addExpense failed");
    }
    // Makes the library print inserts per second beside the time.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    store.close();
}

BENCHMARK(BM_DuplicateCount)->Unit(benchmark::kMicrosecond);
// The number of iterations is fixed because a count without the index is slow; left to itself, the
// library would pick the number by running time.
BENCHMARK(BM_DuplicateCountWithoutIndexes)->Unit(benchmark::kMicrosecond)->Iterations(200);
// Each Arg makes a separate run, so this line and the next report cardType -1 and cardType 2 on
// their own.
BENCHMARK(BM_DetailListOfOneYear)->Arg(-1)->Arg(2)->ArgName("cardType")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryOfOneYear)->Arg(-1)->Arg(2)->ArgName("cardType")->Unit(benchmark::kMillisecond);
// Wall time, because waiting for the disk at a commit does not show in the CPU time used by
// default. The two seconds even out commits of uneven length.
BENCHMARK(BM_AddExpense)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

std::filesystem::path benchFolder()
{
    const char* chosen = std::getenv("QUILLET_BENCH_DIR");
    // mkdtemp writes the unique ending over the six X's, so the string must be writable and end in
    // them. An empty variable falls back to the system's temporary folder.
    std::string pattern = ((chosen && *chosen) ? std::filesystem::path(chosen) : std::filesystem::temp_directory_path()) /
                          "quillet-store-bench-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::perror("store_bench: mkdtemp");
        std::exit(1);
    }
    return pattern;
}

} // namespace

int main(int argc, char** argv)
{
    // Takes the library's own flags, such as the filter, out of argv.
    benchmark::Initialize(&argc, argv);
    // The store traces every count and list statement; the figures are about the store, not
    // about a terminal scrolling.
    setDebugSink([](std::u16string_view) {});

    g_data.folder = benchFolder();
    const std::filesystem::path database = g_data.folder / "data.db";
    // Returns with the database committed and closed, which must be so before the file is copied
    // below.
    fillDatabase(database);
    std::filesystem::copy_file(database, g_data.folder / "no-index.db");
    // Only the copy loses its indexes; the next copy is again made from the untouched data.db.
    dropIndexes(g_data.folder / "no-index.db");
    std::filesystem::copy_file(database, g_data.folder / "inserts.db");
    g_data.database = toUtf16(database.string());
    g_data.withoutIndexes = toUtf16((g_data.folder / "no-index.db").string());
    g_data.forInserts = toUtf16((g_data.folder / "inserts.db").string());
    std::printf("data.db: %d expenses over 2021-2023, %ju bytes, in %s\n\n", kExpenseCount,
                static_cast<std::uintmax_t>(std::filesystem::file_size(database)), g_data.folder.c_str());

    // The plans come from the statement texts the store itself supplies and are made on the file
    // that has its indexes.
    printQueryPlan(database, "duplicate count", ExpenseStatements::detailListCount());
    printQueryPlan(database, "detail list, every card", ExpenseStatements::detailList(false));
    printQueryPlan(database, "detail list, one card", ExpenseStatements::detailList(true));
    printQueryPlan(database, "summary, every card", ExpenseStatements::summaryList(false));
    printQueryPlan(database, "summary, one card", ExpenseStatements::summaryList(true));
    std::printf("\n");
    // Sends the plans out before the library starts to write, so they stay ahead of the figures
    // when the output goes to a file.
    std::fflush(stdout);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Each benchmark has closed its store by now, so the three databases can go together.
    std::filesystem::remove_all(g_data.folder);
    return 0;
}
