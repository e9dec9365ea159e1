// The real QuilletWatch in a folder of its own, with copies of the programs beside it (a sleeping
// test program stands in for QuilletBook), its own data.db and a phone store made by
// `quillet phone`. Messages are delivered by `quillet phone deliver`, results read from data.db.
// Every wait is bounded; none is an assertion of speed.

#include "platform/ProcessStart.h"
#include "platform/ShowMode.h"
#include "ExecuteSql.h"
#include "ProcessProbe.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <fstream>
#include <set>

namespace {

const std::filesystem::path kWatcherProgram = QUILLET_WATCHER_PROGRAM;
const std::filesystem::path kToolProgram = QUILLET_TOOL_PROGRAM;
const std::filesystem::path kBookStandIn = QUILLET_TEST_SLEEPER;

const std::string kKbMessage = "[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용";
const std::string kNoCardMessage = "저녁 먹자";
constexpr const char* kKbSender = "15881788";
constexpr const char* kFriend = "01012345678";

class WatcherEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::unsetenv("QUILLET_DEVICE_ROOT"); // the phone store lies beside the programs
        ::unsetenv("QUILLET_SHOW_MODE");
        ASSERT_TRUE(copyProgram(kWatcherProgram, watcher));
        ASSERT_TRUE(copyProgram(kToolProgram, tool));
        ASSERT_TRUE(copyProgram(kBookStandIn, book));
        const ProgramRun init = runProgram(tool, {"db", "init", database()});
        ASSERT_EQ(init.exitStatus, 0) << init.err;
        const ProgramRun create = runProgram(tool, {"phone", "create", volume});
        ASSERT_EQ(create.exitStatus, 0) << create.err;
    }

    void TearDown() override
    {
        for (pid_t pid : watchers) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        for (pid_t pid : pidsRunning(book))
            ::kill(pid, SIGKILL);
    }

    std::string database() const { return folder.file("data.db"); }

    // With automatic restart the watcher ends the first QuilletBook of this user, wherever it
    // runs: a test must not do that to a book someone is using.
    bool aBookRunsElsewhere() const
    {
        for (pid_t pid : allPids()) {
            const std::filesystem::path program = readLink("/proc/" + std::to_string(pid) + "/exe");
            if (program.filename() == "QuilletBook" && program.parent_path() != folder.path())
                return true;
        }
        return false;
    }

    void setAutoRunType(int autoRunType)
    {
        const std::string update = "UPDATE configuration SET autoRunType = " + std::to_string(autoRunType);
        EXPECT_TRUE(executeSql(database(), update)) << update;
    }

    // Starts the watcher and waits until its message store is open.
    void startWatcher()
    {
        const pid_t pid = startProgram(watcher, {}, log);
        ASSERT_GT(pid, 0);
        watchers.push_back(pid);
        ASSERT_TRUE(waitUntil([&] { return countOf(readFile(log), "StartDB End") == 1; })) << readFile(log);
    }

    void deliver(const char* sender, const std::string& body, const std::string& time = "2010/03/02 13:05:24")
    {
        const ProgramRun run =
            runProgram(tool, {"phone", "deliver", volume, "--sender", sender, "--body", body, "--time", time});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
    }

    // The watcher handles notifications one after the other: once it has begun the n-th, the ones
    // before it are done.
    bool waitForHandledMessages(std::size_t count)
    {
        return waitUntil([&] { return countOf(readFile(log), "DB_CEOID_CREATED") >= count; });
    }

    std::vector<std::pair<std::string, int>> rows() const
    {
        std::vector<std::pair<std::string, int>> result;
        sqlite3* db = nullptr;
        sqlite3_stmt* select = nullptr;
        if (sqlite3_open_v2(database().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 5000);
            if (sqlite3_prepare_v2(db, "SELECT expenseTime, amount FROM expense ORDER BY id", -1, &select, nullptr) ==
                SQLITE_OK)
                while (sqlite3_step(select) == SQLITE_ROW)
                    result.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                                        sqlite3_column_int(select, 1));
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
        return result;
    }

    bool waitForRows(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        return waitUntil([&] { return rows().size() >= count; }, limit);
    }

    ScratchFolder folder;
    std::filesystem::path watcher = folder.path() / "QuilletWatch";
    std::filesystem::path tool = folder.path() / "quillet";
    std::filesystem::path book = folder.path() / "QuilletBook";
    std::filesystem::path log = folder.path() / "watcher.log";
    std::string volume = (folder.path() / "My Storage" / "MMS" / "mms.edb").string();
    std::vector<pid_t> watchers;
};

TEST_F(WatcherEndToEnd, ACardMessageBecomesOneExpenseAndARunningBookIsLeftAlone)
{
    setAutoRunType(1);
    ASSERT_TRUE(startDetachedProgram(book.string(), kShowModeNormal));
    ASSERT_TRUE(waitUntil([&] { return pidsRunning(book).size() == 1; }));
    const pid_t runningBook = pidsRunning(book).front();
    startWatcher();

    deliver(kKbSender, kKbMessage, "2010/03/02 13:05:24");
    deliver(kFriend, kNoCardMessage);
    ASSERT_TRUE(waitForHandledMessages(2)) << readFile(log);
    ASSERT_TRUE(waitForRows(1));
    EXPECT_EQ(rows(), (std::vector<std::pair<std::string, int>>{{"2010-03-02 13:05:24", 5000}}));
    EXPECT_EQ(pidsRunning(book), std::vector<pid_t>{runningBook});
}

// A KB approval as KB sends it today (a real text, name masked): with the option off the watcher
// leaves it, as the 2010 rules do; once the option is on it is stored, without a restart of the
// watcher, which reads the option with the configuration for every message.
TEST_F(WatcherEndToEnd, TodaysKbTextIsStoredOnlyWithTheOptionOn)
{
    const std::string todaysKb =
        "[Web발신]\nKB국민카드1*2*승인\n홍*동님\n12,500원 일시불\n10/01 12:31\n스타벅스\n누적1,234,560원";
    setAutoRunType(1);
    // A new data.db starts with the option on; a user's older file may have it off.
    const ProgramRun turnOff = runProgram(tool, {"db", "formats", database(), "classic"});
    ASSERT_EQ(turnOff.exitStatus, 0) << turnOff.out << turnOff.err;
    startWatcher();
    deliver("15881688", todaysKb, "2010/10/01 12:31:40");
    ASSERT_TRUE(waitForHandledMessages(1)) << readFile(log);
    deliver(kKbSender, kKbMessage, "2010/10/01 12:40:00");
    ASSERT_TRUE(waitForRows(1));
    EXPECT_EQ(rows(), (std::vector<std::pair<std::string, int>>{{"2010-10-01 12:40:00", 5000}}));

    const ProgramRun turnOn = runProgram(tool, {"db", "formats", database(), "current"});
    ASSERT_EQ(turnOn.exitStatus, 0) << turnOn.out << turnOn.err;
    deliver("15881688", todaysKb, "2010/10/01 12:50:00");
    ASSERT_TRUE(waitForRows(2)) << readFile(log);
    EXPECT_EQ(rows(), (std::vector<std::pair<std::string, int>>{{"2010-10-01 12:40:00", 5000},
                                                                {"2010-10-01 12:50:00", 12500}}));
}

TEST_F(WatcherEndToEnd, AMessageFromNoIssuerStoresNothingAndStartsNothing)
{
    if (aBookRunsElsewhere())
        GTEST_SKIP() << "a QuilletBook of this user runs outside the test folder";
    setAutoRunType(0);
    startWatcher();
    deliver(kFriend, kNoCardMessage);
    deliver(kFriend, kNoCardMessage);
    ASSERT_TRUE(waitForHandledMessages(2)) << readFile(log);
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(pidsRunning(book).empty());
}

TEST_F(WatcherEndToEnd, WithAutomaticRestartTheBookIsEndedAndStartedShowingNormally)
{
    if (aBookRunsElsewhere())
        GTEST_SKIP() << "a QuilletBook of this user runs outside the test folder";
    setAutoRunType(0);
    ASSERT_TRUE(startDetachedProgram(book.string(), kShowModeMinimized));
    ASSERT_TRUE(waitUntil([&] { return pidsRunning(book).size() == 1; }));
    const pid_t oldBook = pidsRunning(book).front();
    startWatcher();

    deliver(kKbSender, kKbMessage);
    ASSERT_TRUE(waitForRows(1));
    EXPECT_TRUE(waitForEnd(oldBook));
    ASSERT_TRUE(waitUntil([&] { return pidsRunning(book).size() == 1; }));
    const pid_t newBook = pidsRunning(book).front();
    EXPECT_NE(newBook, oldBook);
    const std::vector<std::string> environment = startedEnvironmentOf(newBook);
    EXPECT_NE(std::find(environment.begin(), environment.end(), "QUILLET_SHOW_MODE=5"), environment.end());

    // Also when no book ran before.
    ::kill(newBook, SIGKILL);
    ASSERT_TRUE(waitForEnd(newBook));
    // Another payment: the same message again would be found stored.
    deliver(kKbSender, kKbMessage, "2010/03/02 18:00:00");
    ASSERT_TRUE(waitForRows(2));
    EXPECT_TRUE(waitUntil([&] { return pidsRunning(book).size() == 1; }));
}

TEST_F(WatcherEndToEnd, TheRestartSettingIsReadAnewForEveryMessage)
{
    if (aBookRunsElsewhere())
        GTEST_SKIP() << "a QuilletBook of this user runs outside the test folder";
    setAutoRunType(1);
    ASSERT_TRUE(startDetachedProgram(book.string(), kShowModeNormal));
    ASSERT_TRUE(waitUntil([&] { return pidsRunning(book).size() == 1; }));
    const pid_t firstBook = pidsRunning(book).front();
    startWatcher();

    deliver(kKbSender, kKbMessage);
    ASSERT_TRUE(waitForRows(1));
    ASSERT_TRUE(waitForHandledMessages(1));
    EXPECT_EQ(pidsRunning(book), std::vector<pid_t>{firstBook}) << "off: the book is left alone";

    // Turned on while the watcher runs: the next message restarts the book.
    setAutoRunType(0);
    deliver(kKbSender, kKbMessage, "2010/03/02 18:00:00");
    ASSERT_TRUE(waitForRows(2));
    EXPECT_TRUE(waitForEnd(firstBook));
    ASSERT_TRUE(waitUntil([&] { return pidsRunning(book).size() == 1; }));
    const pid_t secondBook = pidsRunning(book).front();
    EXPECT_NE(secondBook, firstBook);

    // And off again: the next message leaves the book alone.
    setAutoRunType(1);
    deliver(kKbSender, kKbMessage, "2010/03/02 19:00:00");
    ASSERT_TRUE(waitForRows(3));
    ASSERT_TRUE(waitForHandledMessages(3));
    EXPECT_EQ(pidsRunning(book), std::vector<pid_t>{secondBook});
}

TEST_F(WatcherEndToEnd, ASecondWatcherRefusesToStart)
{
    startWatcher();
    const ProgramRun second = runProgram("/bin/sh", {"-c", "QUILLET_TRACE=1 exec \"$0\" 2>&1", watcher.string()});
    EXPECT_EQ(second.exitStatus, 1);
    EXPECT_EQ(second.out, "QuilletWatch already runs; this start ends\r\n");
    EXPECT_TRUE(isAlive(watchers.front()));
    EXPECT_EQ(countOf(readFile(log), "StartDB Start"), 1u);

    // The one watcher stores each message once.
    deliver(kKbSender, kKbMessage);
    deliver(kFriend, kNoCardMessage);
    ASSERT_TRUE(waitForHandledMessages(2));
    EXPECT_EQ(rows().size(), 1u);

    // A watcher that was killed leaves no lock behind: the next start runs.
    ::kill(watchers.front(), SIGKILL);
    ::waitpid(watchers.front(), nullptr, 0);
    watchers.clear();
    const pid_t next = startProgram(watcher, {}, log);
    ASSERT_GT(next, 0);
    watchers.push_back(next);
    EXPECT_TRUE(waitUntil([&] { return countOf(readFile(log), "StartDB End") == 2; })) << readFile(log);
}

TEST_F(WatcherEndToEnd, AMessageMeetingTheBooksWriteLockIsStoredWhenTheLockEnds)
{
    setAutoRunType(1);
    startWatcher();
    sqlite3* book = nullptr;
    ASSERT_EQ(sqlite3_open(database().c_str(), &book), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(book, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    deliver(kKbSender, kKbMessage);
    // The watcher handles the message; its first statement (the read of the option of today's
    // texts, then the insert) now waits for the lock.
    ASSERT_TRUE(waitUntil([&] { return countOf(readFile(log), "DB_CEOID_CREATED") == 1; })) << readFile(log);
    // Commit only once the watcher is seen waiting for the lock, whatever the machine's load.
    ASSERT_TRUE(waitUntilSleepingOnATimer(watchers.front())) << readFile(log);
    ASSERT_EQ(sqlite3_exec(book, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(book);

    ASSERT_TRUE(waitForRows(1)) << readFile(log);
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(countOf(readFile(log), "[ERROR:"), 0u) << readFile(log);
}

TEST_F(WatcherEndToEnd, ABurstOf200MessagesStoresEachMessageOnce)
{
    setAutoRunType(1);
    startWatcher();
    std::string lines;
    for (int amount = 1; amount <= 200; ++amount)
        lines += "{\"sender\":\"15881788\",\"body\":\"[KB카드]홍길동님 03/02 13:05 가게 " + std::to_string(amount) +
                 "원 사용\",\"time\":\"2010/03/02 13:05:24\"}\n";
    const std::filesystem::path input = folder.path() / "burst.jsonl";
    std::ofstream(input) << lines;
    const ProgramRun run = runProgram("/bin/sh", {"-c", "\"$0\" phone deliver \"$1\" --jsonl < \"$2\"", tool.string(),
                                                  volume, input.string()});
    ASSERT_EQ(run.exitStatus, 0) << run.err;

    ASSERT_TRUE(waitForRows(200, std::chrono::seconds(60))) << rows().size() << " rows";
    std::set<int> amounts;
    for (const auto& row : rows())
        amounts.insert(row.second);
    EXPECT_EQ(rows().size(), 200u);
    EXPECT_EQ(amounts.size(), 200u);
    EXPECT_EQ(*amounts.begin(), 1);
    EXPECT_EQ(*amounts.rbegin(), 200);
}

// A bank's layout nobody collected (a real text, name masked), with the option off: the watcher
// keeps the text as unrecognised, the user teaches its layout from it with `quillet layouts teach`,
// and the next text of that layout is stored at once, with its message as the expense's origin.
TEST_F(WatcherEndToEnd, AnUnknownLayoutShowsAsUnrecognisedAndIsStoredAtOnceOnceTaught)
{
    const std::string firstMg = "[Web발신]\nMG카드(4775)체크승인\n김*겸님\n2,500원\n08/03 18:00\n씨유(CU)삼성백암점\n통장잔액426,905원";
    const std::string nextMg = "[Web발신]\nMG카드(4775)체크승인\n김*겸님\n7,700원\n08/04 16:40\n네이버페이\n통장잔액418,905원";
    setAutoRunType(1);
    startWatcher();
    deliver("1599-9000", firstMg, "2010/08/03 18:00:12");
    ASSERT_TRUE(waitForHandledMessages(1)) << readFile(log);
    ProgramRun unrecognised;
    ASSERT_TRUE(waitUntil([&] {
        unrecognised = runProgram(tool, {"unrecognised", "--db", database()});
        return unrecognised.out.find("MG카드") != std::string::npos;
    })) << unrecognised.out << unrecognised.err << readFile(log);
    EXPECT_EQ(countOf(unrecognised.out, "\n"), 1u) << unrecognised.out;
    EXPECT_NE(unrecognised.out.find(R"("time":"2010-08-03 18:00:12","sender":"1599-9000")"), std::string::npos)
        << unrecognised.out;
    EXPECT_TRUE(rows().empty());

    const std::string example = folder.file("example.txt");
    std::ofstream(example) << firstMg << '\n';
    const ProgramRun teach = runProgram(tool, {"layouts", "--db", database(), "teach", "--sender", "1599-9000", "--text-file",
                                               example, "--amount", "2,500원", "--shop", "씨유(CU)삼성백암점", "--card", "MG체크"});
    ASSERT_EQ(teach.exitStatus, 0) << teach.out << teach.err;
    EXPECT_NE(teach.out.find("saved\tMG체크 15999000\t"), std::string::npos) << teach.out;
    EXPECT_NE(teach.out.find("takes\t2010-08-03 18:00:12\t1599-9000"), std::string::npos) << teach.out;

    deliver("15999000", nextMg, "2010/08/04 16:40:30");
    ASSERT_TRUE(waitForRows(1)) << readFile(log);
    EXPECT_EQ(rows(), (std::vector<std::pair<std::string, int>>{{"2010-08-04 16:40:30", 7700}}));
    EXPECT_NE(readFile(log).find("taught layout: MG체크 15999000"), std::string::npos) << readFile(log);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(database().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* select = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "select e.cardType, e.storeName, o.sender, o.receivedAt from expense e "
                                     "join expense_origin o on o.expenseId = e.id", -1, &select, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(select, 0), 1000) << "the new card, after the card table's rows";
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)), "네이버페이");
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(select, 2)), "15999000");
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(select, 3)), "2010-08-04 16:40:30");
    sqlite3_finalize(select);
    sqlite3_close(db);
}

} // namespace
