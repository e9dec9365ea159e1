// Bills and 전월실적 of twelve months over a data.db of 100,000 expenses (2025-2026, every card of
// the card table, one in twenty an instalment purchase, one in fifty an overseas approval), ten
// credit cards with a payment day and a target: per run, reading the expenses the bills need,
// computing every card's bill of each of the twelve months and every card's 실적 of each month.
// Median and worst over repeated runs (target < 50 ms), and the share of the read.
//
//   build/bin/card_bills_bench [runs]     (default 15; QUILLET_BENCH_DIR: where data.db goes)

#include "cards/IssuerPeriods.h"
#include "parser/CardTypes.h"
#include "platform/DebugOutput.h"
#include "platform/TextConvert.h"
#include "store/CardTables.h"
#include "store/DatabaseSchema.h"
#include "store/ExpenseDAO.h"

#include <sqlite3.h>
#include <time.h>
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
constexpr int kExpenseCount = 100'000;

// The processor time of this process: what a run costs, whatever else the machine runs.
double processorMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::filesystem::path benchFolder()
{
    const char* chosen = std::getenv("QUILLET_BENCH_DIR");
    std::string pattern = ((chosen && *chosen) ? std::filesystem::path(chosen) : std::filesystem::temp_directory_path()) /
                          "quillet-bills-bench-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::perror("card_bills_bench: mkdtemp");
        std::exit(1);
    }
    return pattern;
}

void fillBook(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare16_v2(db, u"insert into expense (expenseTime, cardType, expenseType, amount, message, storeName) "
                             u"values (?, ?, ?, ?, ?, ?)", -1, &insert, nullptr);
    std::mt19937 random(32);
    for (int i = 0; i < kExpenseCount; ++i) {
        const int day = static_cast<int>(random() % (2 * 365));
        char time[20];
        std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d:00", 2025 + day / 365, 1 + (day % 365) / 31 % 12,
                      1 + day % 28, static_cast<int>(random() % 24), static_cast<int>(random() % 60));
        int amount = 1000 + static_cast<int>(random() % 200'000);
        const bool cancellation = random() % 40 == 0;
        std::u16string message = u"[Web발신]\n신한카드(1234)승인 홍*동 " + toUtf16(std::to_string(amount)) + u"원";
        if (random() % 20 == 0)
            message += u" 0" + toUtf16(std::to_string(2 + random() % 8)) + u"개월";
        if (random() % 50 == 0) {
            message = u"[Web발신]\n신한카드 해외승인 홍*동 USD 25.99 11/05 03:12 AMAZON.COM";
            amount = 0;
        }
        const std::u16string shop = u"가게" + toUtf16(std::to_string(random() % 500));
        sqlite3_bind_text(insert, 1, time, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, static_cast<int>(random() % kCardTypeCount));
        sqlite3_bind_int(insert, 3, cancellation ? 1 : 0);
        sqlite3_bind_int(insert, 4, cancellation ? -amount : amount);
        sqlite3_bind_text16(insert, 5, message.data(), static_cast<int>(message.size() * 2), SQLITE_TRANSIENT);
        sqlite3_bind_text16(insert, 6, shop.data(), static_cast<int>(shop.size() * 2), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    setDebugSink([](std::u16string_view) {});
    const std::filesystem::path folder = benchFolder();
    const std::filesystem::path file = folder / "data.db";
    std::string error;
    if (!createDatabase(toUtf16(file.string()), error)) {
        std::fprintf(stderr, "card_bills_bench: %s\n", error.c_str());
        return 1;
    }
    fillBook(file);
    const IssuerTableLoad issuers = loadIssuerTable(issuerTablePath());
    if (!issuers.table) {
        std::fprintf(stderr, "card_bills_bench: %s\n", describe(issuers.errors.front()).c_str());
        return 1;
    }

    ExpenseDAO store(toUtf16(file.string()));
    store.open();
    CardTables tables(store);
    CardTables::CardNames names;
    for (int cardType = 0; cardType < kCardTypeCount; ++cardType)
        names.emplace_back(cardType, std::u16string(cardTypeName(cardType)));
    // Ten credit cards with a payment day; the first setting also reads the stored texts' terms.
    const auto upgradeStart = Clock::now();
    const int paymentDays[] = {14, 25, 1, 12, 14, 25, 10, 15, 23, 27};
    const std::int32_t cards[] = {0, 1, 2, 3, 4, 5, 6, 10, 12, 14};
    for (int i = 0; i < 10; ++i) {
        CardSetting setting = CardSetting::unsetFor(cards[i]);
        setting.paymentDay = paymentDays[i];
        if (!issuers.table->issuerOfCard(names[cards[i]].second) ||
            !issuers.table->issuerOfCard(names[cards[i]].second)->periodFor(paymentDays[i]))
            setting.period = UsagePeriod {paymentDays[i] <= 13 ? paymentDays[i] + 17 : paymentDays[i] - 13,
                                          paymentDays[i] <= 13 ? 2 : 1};
        setting.target = 300000;
        tables.saveSetting(setting);
    }
    const double upgrade = millisecondsSince(upgradeStart);

    const Month first = std::chrono::year {2026} / std::chrono::January;
    std::vector<double> totals;
    std::vector<double> reads;
    std::vector<double> processor;
    std::vector<double> readProcessor;
    std::int64_t checksum = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        const double processorStart = processorMilliseconds();
        const Day from = std::chrono::sys_days {(first - std::chrono::months {3}) / std::chrono::day {1}};
        const Day to = dayOfMonthOrLast(first + std::chrono::months {11}, 31);
        auto setups = tables.cardSetups(names, &*issuers.table);
        auto expenses = tables.billExpenses(from, to, defaultTargetExclusions());
        reads.push_back(millisecondsSince(start));
        readProcessor.push_back(processorMilliseconds() - processorStart);
        const CardBills bills(std::move(*setups), std::move(*expenses));
        for (int m = 0; m < 12; ++m) {
            const Month month = first + std::chrono::months {m};
            for (const CardBill& bill : bills.billsDueIn(month))
                checksum += bill.amount() + static_cast<std::int64_t>(bill.pendingForeign.size());
            for (const std::int32_t card : cards)
                checksum += bills.targetProgress(card, month, dayOfMonthOrLast(month, 15))->spent;
        }
        totals.push_back(millisecondsSince(start));
        processor.push_back(processorMilliseconds() - processorStart);
    }
    store.close();
    std::sort(totals.begin(), totals.end());
    std::sort(reads.begin(), reads.end());
    std::sort(processor.begin(), processor.end());
    std::sort(readProcessor.begin(), readProcessor.end());
    std::printf("card_bills_bench: %d expenses, 10 billed cards, 12 months of bills and 실적, %d runs\n", kExpenseCount,
                runs);
    std::printf("  bills and 실적 of twelve months: median %.1f ms, worst %.1f ms (target < 50 ms)\n",
                totals[totals.size() / 2], totals.back());
    std::printf("  processor time of a run:          median %.1f ms (what the machine's load does not change)\n",
                processor[processor.size() / 2]);
    std::printf("  of which reading the expenses:   median %.1f ms wall, %.1f ms processor\n", reads[reads.size() / 2],
                readProcessor[readProcessor.size() / 2]);
    std::printf("  once: the tables' upgrade with the terms of the stored texts: %.0f ms\n", upgrade);
    std::printf("  (checksum %lld)\n", static_cast<long long>(checksum));
    std::printf("  command: build/bin/card_bills_bench %d\n", runs);
    std::filesystem::remove_all(folder);
    return 0;
}
