// The watcher killed with SIGKILL in the middle of a burst of deliveries, several times over: data.db
// passes its integrity check, every row is the whole expense of one delivered message, none is
// stored twice, and what the watcher missed while it was down is offered by the book's import and
// stored once.

#include "ProgramFolder.h"
#include "RunSize.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace reliability;

TEST(WatcherKilled, MidBurstLeavesDataDbWholeAndTheImportStoresWhatItMissedOnce)
{
    ProgramFolder programs;
    ASSERT_TRUE(programs.ready());
    const int rounds = runSize("QUILLET_KILL_ROUNDS", 3);
    const int burstSize = runSize("QUILLET_KILL_BURST", 120);

    std::vector<CardMessage> delivered;
    std::string atKill;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t watcher = programs.startWatcher();
        ASSERT_GT(watcher, 0) << readFile(programs.watcherLog());
        const std::vector<CardMessage> burst = cardMessages(10000 + round * 10000, burstSize, "2010/03/02 13:05:24");
        delivered.insert(delivered.end(), burst.begin(), burst.end());
        const std::size_t before = programs.rows().size();
        const pid_t deliverer = programs.deliverInBackground(burst, "burst" + std::to_string(round));

        // Killed once it has stored part of the burst.
        ASSERT_TRUE(waitUntil([&] { return programs.rows().size() >= before + burstSize / 4; }, std::chrono::seconds(60)));
        programs.end(watcher, SIGKILL);
        EXPECT_EQ(programs.waitFor(deliverer), 0);
        atKill += (round ? "," : "") + std::to_string(programs.rows().size() - before);

        EXPECT_EQ(programs.integrity(), "ok");
        const RowAudit audit = auditRows(programs.rows(), delivered);
        EXPECT_EQ(audit.problems, std::vector<std::string>{});
        EXPECT_EQ(audit.duplicated(), 0);
    }
    const int storedByWatcher = static_cast<int>(programs.rows().size());

    // The book's import offers every payment not stored and stores each once.
    const std::filesystem::path stop = programs.folder.path() / "stop";
    std::ofstream(stop).close();
    const pid_t book = programs.start(programs.bookCalls, {programs.database(), programs.folder.path().string(),
                                                           "2999-12-31", stop.string()}, "book.log");
    EXPECT_EQ(programs.waitFor(book), 0) << readFile(programs.folder.path() / "book.log");

    EXPECT_EQ(programs.integrity(), "ok");
    const RowAudit audit = auditRows(programs.rows(), delivered);
    EXPECT_EQ(audit.problems, std::vector<std::string>{});
    EXPECT_EQ(audit.missing(delivered), 0);
    EXPECT_EQ(audit.duplicated(), 0);
    std::printf("kill: %d rounds of %d messages, SIGKILL after %s stored; watcher stored %d, import %d, "
                "lost %d, twice %d, integrity %s\n",
                rounds, burstSize, atKill.c_str(), storedByWatcher,
                static_cast<int>(programs.rows().size()) - storedByWatcher, audit.missing(delivered),
                audit.duplicated(), programs.integrity().c_str());
}
