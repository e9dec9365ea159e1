// The watcher meets a bad data.db or a phone store that is missing or goes away while it runs: it
// says so in its trace, keeps running, stores nothing it should not, and leaves the files alone.
// With no data.db at all and no data folder it could make, it says so and ends.

#include "ProgramFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace reliability;

namespace {

constexpr std::chrono::seconds kTraceWait(15);

std::string fileBytes(const std::filesystem::path& path) { return readFile(path); }

// Lets the user nobody run the watcher in the folder: the folder can be entered, the phone store
// and the watcher's lock file can be written, data.db stays as the case left it.
void openToNobody(ProgramFolder& programs)
{
    namespace fs = std::filesystem;
    fs::permissions(programs.folder.path(), fs::perms(0755));
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(programs.folder.path() / "My Storage"))
        fs::permissions(entry.path(), entry.is_directory() ? fs::perms(0777) : fs::perms(0666));
    fs::permissions(programs.folder.path() / "My Storage", fs::perms(0777));
    std::ofstream(programs.folder.path() / "QuilletWatch.lock").close();
    fs::permissions(programs.folder.path() / "QuilletWatch.lock", fs::perms(0666));
}

} // namespace

TEST(WatcherFaults, ABadDataDbIsTracedAndTheWatcherRunsOnWithoutTouchingIt)
{
    struct Case {
        const char* name;
        const char* trace; // what the watcher's trace must say once a card message arrives
    };
    const Case cases[] = {
        {"not a database", "[[ERROR:insert]] file is not a database)"},
        {"write-protected", "[[ERROR:insert]] attempt to write a readonly database)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder programs;
        ASSERT_TRUE(programs.ready());
        const std::filesystem::path database = programs.database();
        std::vector<std::string> prefix;
        if (std::string(c.name) == "not a database") {
            std::ofstream(database, std::ios::trunc) << "not a database\n" << std::string(3000, 'x');
        } else {
            std::filesystem::permissions(database, std::filesystem::perms(0444));
            openToNobody(programs);
            // Root writes whatever the permissions say; the watcher runs as a user does.
            if (::geteuid() == 0)
                prefix = {"--reuid=65534", "--regid=65534", "--clear-groups", programs.watcher.string()};
        }
        const bool existed = std::filesystem::exists(database);
        const std::string before = existed ? fileBytes(database) : "";

        const pid_t watcher = prefix.empty() ? programs.start(programs.watcher, {}, "watcher.log")
                                             : programs.start("/usr/bin/setpriv", prefix, "watcher.log");
        ASSERT_TRUE(waitUntil([&] { return countOf(readFile(programs.watcherLog()), "StartDB End") == 1; },
                              kTraceWait))
            << readFile(programs.watcherLog());
        ASSERT_TRUE(programs.deliver(cardMessages(1000, 1, "2010/03/02 13:05:24")));
        EXPECT_TRUE(waitUntil([&] { return countOf(readFile(programs.watcherLog()), c.trace) >= 1; }, kTraceWait))
            << readFile(programs.watcherLog());
        EXPECT_TRUE(waitUntilIdle(watcher)) << "the watcher did not come back to its event loop";
        EXPECT_TRUE(isAlive(watcher));
        EXPECT_EQ(std::filesystem::exists(database), existed) << "data.db made or removed";
        if (existed) {
            EXPECT_EQ(fileBytes(database), before) << "data.db changed";
        }
        programs.end(watcher, SIGKILL);
    }
}

// Without data.db beside it the watcher turns to the user's data folder; when that cannot be made (a
// file stands where it should be), there is nowhere to keep its lock or to find data.db: it says so
// and ends, making nothing beside itself.
TEST(WatcherFaults, WithoutDataDbAndADataFolderToMakeTheWatcherSaysSoAndEnds)
{
    ProgramFolder programs;
    ASSERT_TRUE(programs.ready());
    std::filesystem::remove(programs.database());
    std::ofstream(programs.folder.path() / "not-a-folder") << "";
    ::setenv("XDG_DATA_HOME", (programs.folder.path() / "not-a-folder").c_str(), 1);
    const pid_t watcher = programs.start(programs.watcher, {}, "watcher.log");
    EXPECT_EQ(programs.waitFor(watcher), 1);
    const std::string log = readFile(programs.watcherLog());
    EXPECT_EQ(countOf(log, "ERROR: cannot make the data folder: "), 1u) << log;
    EXPECT_EQ(countOf(log, "QuilletWatch cannot lock "), 1u) << log;
    EXPECT_FALSE(std::filesystem::exists(programs.database())) << "data.db was made beside the watcher";
    ::unsetenv("XDG_DATA_HOME");
}

TEST(WatcherFaults, APhoneStoreMissingAtTheStartIsTracedAndTheWatcherWaitsOn)
{
    ProgramFolder programs;
    ASSERT_TRUE(programs.ready());
    std::filesystem::remove_all(programs.folder.path() / "My Storage");
    const pid_t watcher = programs.start(programs.watcher, {}, "watcher.log");
    ASSERT_TRUE(waitUntil([&] { return countOf(readFile(programs.watcherLog()), "ERROR: could not create: ") == 1; },
                          kTraceWait))
        << readFile(programs.watcherLog());
    // A store made afterwards is not watched until the next start; nothing breaks meanwhile.
    ASSERT_EQ(runProgram(programs.tool, {"phone", "create", programs.volume}).exitStatus, 0);
    ASSERT_TRUE(programs.deliver(cardMessages(1000, 1, "2010/03/02 13:05:24")));
    EXPECT_TRUE(waitUntilIdle(watcher)) << "the watcher did not come back to its event loop";
    EXPECT_TRUE(isAlive(watcher));
    EXPECT_TRUE(programs.rows().empty());
}

TEST(WatcherFaults, APhoneStoreDeletedWhileTheWatcherRunsLeavesItRunningAndDataDbWhole)
{
    ProgramFolder programs;
    ASSERT_TRUE(programs.ready());
    const pid_t watcher = programs.startWatcher();
    ASSERT_GT(watcher, 0) << readFile(programs.watcherLog());
    const std::vector<CardMessage> first = cardMessages(1000, 3, "2010/03/02 13:05:24");
    ASSERT_TRUE(programs.deliver(first));
    ASSERT_TRUE(waitUntil([&] { return programs.rows().size() == 3; }, kTraceWait));

    // The store goes, folder and all, then comes back as a new, empty store with new messages.
    std::filesystem::remove_all(programs.folder.path() / "My Storage");
    EXPECT_TRUE(waitUntilIdle(watcher)) << "the watcher did not come back to its event loop";
    EXPECT_TRUE(isAlive(watcher));
    ASSERT_EQ(runProgram(programs.tool, {"phone", "create", programs.volume}).exitStatus, 0);
    const std::vector<CardMessage> second = cardMessages(2000, 3, "2010/03/02 13:06:00");
    ASSERT_TRUE(programs.deliver(second));
    EXPECT_TRUE(waitUntilIdle(watcher)) << "the watcher did not come back to its event loop";
    EXPECT_TRUE(isAlive(watcher)) << readFile(programs.watcherLog());

    std::vector<CardMessage> delivered = first;
    delivered.insert(delivered.end(), second.begin(), second.end());
    const RowAudit audit = auditRows(programs.rows(), delivered);
    EXPECT_EQ(audit.problems, std::vector<std::string>{});
    EXPECT_EQ(audit.duplicated(), 0);
    EXPECT_EQ(programs.integrity(), "ok");
}
