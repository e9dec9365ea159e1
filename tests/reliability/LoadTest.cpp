// Load: the watcher stores a burst of delivered messages (1,000; QUILLET_LOAD_MESSAGES sets another
// size) while the book's calls (book_calls, a process of its own) refresh the list and apply an
// import of older messages, over and over, at the same time. Every message of the burst is stored
// exactly once by the watcher, every older one once by the import, and no statement of either
// program fails (none waits past its busy timeout for a lock).

#include "ProgramFolder.h"
#include "RunSize.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

using namespace reliability;

TEST(Load, TheWatcherStoresEveryMessageOnceWhileTheBookRefreshesAndImports)
{
    ProgramFolder programs;
    ASSERT_TRUE(programs.ready());
    const int burstSize = runSize("QUILLET_LOAD_MESSAGES", 1000);

    // Older messages, delivered before the watcher runs: only the import stores them.
    const std::vector<CardMessage> older = cardMessages(500000, 50, "2009/12/01 09:00:00");
    ASSERT_TRUE(programs.deliver(older, "older"));
    const pid_t watcher = programs.startWatcher();
    ASSERT_GT(watcher, 0) << readFile(programs.watcherLog());

    const std::filesystem::path stop = programs.folder.path() / "stop";
    const pid_t book = programs.start(programs.bookCalls, {programs.database(), programs.folder.path().string(),
                                                           "2010-01-01", stop.string()}, "book.log");
    const std::vector<CardMessage> burst = cardMessages(10000, burstSize, "2010/03/02 13:05:24");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(programs.deliver(burst));
    const auto storedByWatcher = [&] {
        int count = 0;
        for (const ExpenseRow& row : programs.rows())
            count += row.amount < 500000 ? 1 : 0;
        return count;
    };
    EXPECT_TRUE(waitUntil([&] { return storedByWatcher() >= burstSize; }, std::chrono::seconds(300)));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ofstream(stop).close();
    const int bookStatus = programs.waitFor(book);
    const std::string bookFigures = readFile(programs.folder.path() / "book.log");
    EXPECT_EQ(bookStatus, 0) << bookFigures;

    std::vector<CardMessage> delivered = older;
    delivered.insert(delivered.end(), burst.begin(), burst.end());
    const std::vector<ExpenseRow> rows = programs.rows();
    const RowAudit audit = auditRows(rows, delivered);
    EXPECT_EQ(audit.problems, std::vector<std::string>{});
    EXPECT_EQ(audit.missing(delivered), 0);
    EXPECT_EQ(audit.duplicated(), 0);
    EXPECT_EQ(programs.integrity(), "ok");
    const std::string watcherLog = readFile(programs.watcherLog());
    EXPECT_EQ(countOf(watcherLog, "[[ERROR:"), 0u) << watcherLog.substr(0, 4000);
    EXPECT_TRUE(isAlive(watcher));
    std::printf("load: %d messages stored by the watcher in %.1f s while the book ran; %d older ones imported; "
                "lost %d, twice %d, watcher statement failures %zu; book: %s",
                burstSize, seconds, static_cast<int>(older.size()), audit.missing(delivered), audit.duplicated(),
                countOf(watcherLog, "[[ERROR:"), bookFigures.c_str());
}
