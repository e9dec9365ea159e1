// Programs storing the same card messages at the same moment: two `quillet import`s started
// together over one phone store, and imports started while the watcher stores a burst. Whichever
// program gets there first, each message ends as exactly one expense; the other program says it
// found it stored ("present").

#include "ProgramFolder.h"
#include "RunSize.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace reliability;

namespace {

// Lines of an import's output that begin with the word (stored, present, failed).
int linesOf(const std::string& output, const std::string& word)
{
    int count = 0;
    std::size_t at = 0;
    while ((at = output.find(word + "\t", at)) != std::string::npos) {
        if (at == 0 || output[at - 1] == '\n')
            ++count;
        at += word.size();
    }
    return count;
}

} // namespace

TEST(RacingStores, TwoImportsStartedTogetherStoreEachPaymentOnce)
{
    ProgramFolder programs;
    ASSERT_TRUE(programs.ready());
    const std::vector<CardMessage> messages = cardMessages(10000, runSize("QUILLET_RACE_MESSAGES", 1500),
                                                           "2010/03/02 13:05:24");
    ASSERT_TRUE(programs.deliver(messages));

    const std::vector<std::string> import{"import", "--db", programs.database(), programs.volume};
    const pid_t first = programs.start(programs.tool, import, "first.log");
    const pid_t second = programs.start(programs.tool, import, "second.log");
    EXPECT_EQ(programs.waitFor(first), 0);
    EXPECT_EQ(programs.waitFor(second), 0);

    const std::string firstOutput = readFile(programs.folder.path() / "first.log");
    const std::string secondOutput = readFile(programs.folder.path() / "second.log");
    const RowAudit audit = auditRows(programs.rows(), messages);
    EXPECT_EQ(audit.problems, std::vector<std::string>{});
    EXPECT_EQ(audit.missing(messages), 0);
    EXPECT_EQ(audit.duplicated(), 0);
    EXPECT_EQ(linesOf(firstOutput, "stored") + linesOf(secondOutput, "stored"), static_cast<int>(messages.size()))
        << "what the two say they stored is what data.db holds";
    EXPECT_EQ(linesOf(firstOutput, "failed") + linesOf(secondOutput, "failed"), 0);
    EXPECT_EQ(programs.integrity(), "ok");
    std::printf("two imports at once over %zu messages: %d + %d stored, %d + %d found present, %d twice\n",
                messages.size(), linesOf(firstOutput, "stored"), linesOf(secondOutput, "stored"),
                linesOf(firstOutput, "present"), linesOf(secondOutput, "present"), audit.duplicated());
}

TEST(RacingStores, ImportsStartedWhileTheWatcherStoresABurstStoreEachMessageOnce)
{
    ProgramFolder programs;
    ASSERT_TRUE(programs.ready());
    const pid_t watcher = programs.startWatcher();
    ASSERT_GT(watcher, 0) << readFile(programs.watcherLog());

    const int burstSize = runSize("QUILLET_RACE_BURST", 150);
    std::vector<CardMessage> delivered;
    std::vector<pid_t> imports;
    for (int round = 0; round < 3; ++round) {
        const std::vector<CardMessage> burst = cardMessages(10000 + round * burstSize, burstSize, "2010/03/02 13:05:24");
        ASSERT_TRUE(programs.deliver(burst, "burst" + std::to_string(round)));
        delivered.insert(delivered.end(), burst.begin(), burst.end());
        // The watcher is still storing the burst it was just told of.
        imports.push_back(programs.start(programs.tool, {"import", "--db", programs.database(), programs.volume},
                                         "import" + std::to_string(round) + ".log"));
    }
    for (const pid_t import : imports)
        EXPECT_EQ(programs.waitFor(import), 0);
    EXPECT_TRUE(waitUntil([&] { return programs.rows().size() >= delivered.size(); }, std::chrono::seconds(120)));
    // Whatever the watcher still had to handle is handled as found present.
    const std::string lastText = "[KB카드]홍길동님 03/02 13:05 끝 1원 사용";
    ASSERT_TRUE(programs.deliver({{"2010/03/02 13:05:24", lastText, 1, "끝"}}, "last"));
    EXPECT_TRUE(waitUntil([&] { return programs.rows().size() >= delivered.size() + 1; }, std::chrono::seconds(60)));
    delivered.push_back({"2010/03/02 13:05:24", lastText, 1, "끝"});

    const RowAudit audit = auditRows(programs.rows(), delivered);
    EXPECT_EQ(audit.problems, std::vector<std::string>{});
    EXPECT_EQ(audit.missing(delivered), 0);
    EXPECT_EQ(audit.duplicated(), 0);
    EXPECT_EQ(programs.integrity(), "ok");
    const std::string watcherLog = readFile(programs.watcherLog());
    EXPECT_EQ(countOf(watcherLog, "[[ERROR:"), 0u) << watcherLog.substr(0, 4000);
    std::printf("watcher and three imports over %zu messages: %zu expenses, %d twice; the watcher found %zu stored\n",
                delivered.size(), programs.rows().size(), audit.duplicated(),
                countOf(watcherLog, "already stored"));
}
