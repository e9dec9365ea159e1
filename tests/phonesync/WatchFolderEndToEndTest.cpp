// The watch folder with the real QuilletWatch: in a folder of their own, the watcher and
// `quillet phone sync --watch` share the phone store beside them. A backup that arrives in the
// watched folder makes the watcher store its new card payment at once; the older card messages in
// it stay in the store, silently, and `quillet import` brings them in later. Every wait is bounded.

#include "SyncTestSupport.h"

#include <gtest/gtest.h>
#include <csignal>

namespace {

// The build passes both program paths in as macros. SetUp copies the programs into the scratch
// folder, so the originals stay where the build put them.
const std::filesystem::path kWatcherProgram = QUILLET_WATCHER_PROGRAM;
const std::filesystem::path kBookStandIn = QUILLET_TEST_SLEEPER;

// 2023-11-15 07:13:20 and 07:20:00 in Korea.
const std::string kHistoryPayment =
    receivedSms("1700000000000", "[KB카드]홍*동님 11/15 07:13 스타벅스 5,000원 사용", "1588-1788");
// Not a card payment, but 30 seconds newer than the history payment. It therefore counts as
// written and announced, yet must never turn into an expense row.
const std::string kFriend = receivedSms("1700000030000", "저녁 먹자", "+821012345678");
// The sender's number has another form here than in the history payment, and both messages must
// still end up as expenses.
const std::string kNewPayment =
    receivedSms("1700000400000", "[KB카드]홍*동님 11/15 07:20 김밥천국 8,500원 사용", "+8215881788");

// SetUp prepares the programs, the database and an empty volume but starts no process. The test
// starts them itself, because the order matters.
class WatchFolderEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("TZ", "Asia/Seoul", 1);
        ::unsetenv("QUILLET_DEVICE_ROOT");
        ::unsetenv("QUILLET_SHOW_MODE");
        ASSERT_TRUE(copyProgram(kWatcherProgram, folder.path() / "QuilletWatch"));
        ASSERT_TRUE(copyProgram(kQuilletTool, tool));
        ASSERT_TRUE(copyProgram(kBookStandIn, folder.path() / "QuilletBook"));
        // The tables must exist before the UPDATE below: sqlite3_open would create an empty file
        // for a missing database, and the statement would then fail.
        ASSERT_EQ(runProgram(tool, {"db", "init", database}).exitStatus, 0);
        ASSERT_TRUE(makeVolume(volume));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
        // EXPECT rather than ASSERT, so a failure here still reaches sqlite3_close.
        EXPECT_EQ(sqlite3_exec(db, "UPDATE configuration SET autoRunType = 1", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        std::filesystem::create_directories(backups);
    }

    void TearDown() override
    {
        // Runs after a failed assertion too, so no process outlives its test. The waitpid reaps
        // each child before the fixture's members are destroyed.
        for (pid_t pid : started) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    pid_t start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                const std::filesystem::path& log)
    {
        const pid_t pid = startProgram(program, arguments, log);
        // Only real process ids may be recorded: TearDown passes them to kill, where -1 would mean
        // every process the user may signal.
        if (pid > 0)
            started.push_back(pid);
        return pid;
    }

    // Opens the database afresh on each call, so polling sees what other processes have committed.
    // A failed open or query gives an empty list, which a waiting caller simply tries again.
    std::vector<std::pair<std::string, int>> expenses() const
    {
        std::vector<std::pair<std::string, int>> rows;
        sqlite3* db = nullptr;
        sqlite3_stmt* select = nullptr;
        if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            // The watcher may be writing at this moment; wait up to five seconds for its lock
            // instead of failing at once.
            sqlite3_busy_timeout(db, 5000);
            if (sqlite3_prepare_v2(db, "SELECT expenseTime, amount FROM expense ORDER BY expenseTime", -1, &select,
                                   nullptr) == SQLITE_OK)
                while (sqlite3_step(select) == SQLITE_ROW)
                    rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                                      sqlite3_column_int(select, 1));
        }
        // The statement has to go before the connection, since sqlite3_close refuses to close
        // while one is open. Both calls accept null, so the failed paths need no branch.
        sqlite3_finalize(select);
        sqlite3_close(db);
        return rows;
    }

    // Declared first because the initializers of the paths below call it.
    ScratchFolder folder;
    std::filesystem::path tool = folder.path() / "quillet";
    std::string database = folder.file("data.db");
    std::string volume = (folder.path() / "My Storage" / "MMS" / "mms.edb").string();
    std::filesystem::path backups = folder.path() / "Backups";
    std::filesystem::path watcherLog = folder.path() / "watcher.log";
    std::filesystem::path syncLog = folder.path() / "sync.log";
    std::vector<pid_t> started;
};

TEST_F(WatchFolderEndToEnd, ANewBackupsCardPaymentIsStoredAtOnceAndHistoryWaitsForTheImport)
{
    // The watcher must be up before the sync announces anything, so the test waits for its log
    // line first.
    ASSERT_GT(start(folder.path() / "QuilletWatch", {}, watcherLog), 0);
    ASSERT_TRUE(waitUntil([&] { return countOf(readFile(watcherLog), "StartDB End") == 1; })) << readFile(watcherLog);

    // Last night's backup was in the folder already: history, written silently.
    writeText(backups / "sms-20231114.xml", androidBackup(kHistoryPayment));
    ASSERT_GT(start(tool, {"phone", "sync", volume, "--watch", backups.string()}, syncLog), 0);
    ASSERT_TRUE(waitUntil([&] { return readFile(syncLog).find("watching") != std::string::npos; }))
        << readFile(syncLog);

    // Tonight's backup is moved in by the sync app.
    writeText(backups / ".sms-20231115.xml.part", androidBackup(kHistoryPayment + kFriend + kNewPayment));
    // A rename within one folder shows the finished file under its final name in one step, so the
    // sync can't read it half written.
    std::filesystem::rename(backups / ".sms-20231115.xml.part", backups / "sms-20231115.xml");
    // The history payment is already present. The other two are later than it, the newest message
    // in the volume (1700000000000), so both are written and announced.
    ASSERT_TRUE(waitUntil([&] {
        return readFile(syncLog).find("sms-20231115.xml: 3 read, 2 written, 1 already present, 0 skipped, 2 announced") !=
               std::string::npos;
    })) << readFile(syncLog);

    ASSERT_TRUE(waitUntil([&] { return countOf(readFile(watcherLog), "DB_CEOID_CREATED") >= 2; },
                          std::chrono::seconds(20)))
        << readFile(watcherLog);
    // The log line and the stored row need not appear together, so the row gets a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return !expenses().empty(); }, std::chrono::seconds(20)));
    EXPECT_EQ(expenses(), (std::vector<std::pair<std::string, int>>{{"2023-11-15 07:20:00", 8500}}));
    // The wait above accepts two or more; this exact count fails if the history payment was
    // announced as well.
    EXPECT_EQ(countOf(readFile(watcherLog), "DB_CEOID_CREATED"), 2u) << readFile(watcherLog);

    // The import reads the same volume: it adds the 07:13:20 payment, must not store the 07:20:00
    // one twice, and makes no row of the friend's message.
    const ProgramRun import = runProgram(tool, {"import", "--db", database, volume});
    EXPECT_EQ(import.exitStatus, 0) << import.out << import.err;
    EXPECT_EQ(expenses(), (std::vector<std::pair<std::string, int>>{{"2023-11-15 07:13:20", 5000},
                                                                   {"2023-11-15 07:20:00", 8500}}));
}

} // namespace
