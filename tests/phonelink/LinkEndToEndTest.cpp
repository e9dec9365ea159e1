// The live link with the real QuilletWatch, on a private session bus with the stand-in of KDE
// Connect's daemon: in a folder of their own, the watcher and `quillet phone link` share the phone
// store beside them. Every wait is bounded; how fast a text arrives is the benchmark's to say.

#include "LinkTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <utility>
#include <vector>

namespace {

const std::filesystem::path kWatcherProgram = QUILLET_WATCHER_PROGRAM;
const std::filesystem::path kQuilletTool = QUILLET_TOOL;
const std::filesystem::path kLinkProgram = QUILLET_LINK_PROGRAM;
const std::filesystem::path kBookStandIn = QUILLET_TEST_SLEEPER;

using Expenses = std::vector<std::pair<std::string, int>>;

// Card texts of KB Card's layout "[KB카드]NAME님 MM/DD HH:MM SHOP AMOUNT원 사용" (masked name); times
// in milliseconds since 1970, Korean time in the comments.
constexpr std::int64_t kLastNight = 1699970000000; // 2023-11-14 22:53:20
const std::string kLastNightText = "[KB카드]홍*동님 11/14 22:53 편의점 3,200원 사용";
constexpr std::int64_t kFirst = 1700000000000; // 2023-11-15 07:13:20
const std::string kFirstText = "[KB카드]홍*동님 11/15 07:13 스타벅스 5,000원 사용";
constexpr std::int64_t kSecond = 1700000400000; // 2023-11-15 07:20:00
const std::string kSecondText = "[KB카드]홍*동님 11/15 07:20 김밥천국 8,500원 사용";
constexpr std::int64_t kThird = 1700000700000; // 2023-11-15 07:25:00
const std::string kThirdText = "[KB카드]홍*동님 11/15 07:25 이마트24 1,800원 사용";
const std::string kKbCard = "+8215881788";

class LinkEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("TZ", "Asia/Seoul", 1);
        ::unsetenv("QUILLET_DEVICE_ROOT");
        ::unsetenv("QUILLET_SHOW_MODE");
        ASSERT_TRUE(copyProgram(kWatcherProgram, folder.path() / "QuilletWatch"));
        ASSERT_TRUE(copyProgram(kBookStandIn, folder.path() / "QuilletBook"));
        ASSERT_EQ(runProgram(kQuilletTool, {"db", "init", database}).exitStatus, 0);
        ASSERT_EQ(runProgram(kQuilletTool, {"phone", "create", volume}).exitStatus, 0);
        ASSERT_TRUE(bus.start()) << readFile(folder.path() / "bus.log");
        ASSERT_TRUE(daemon.start()) << daemon.log();
    }

    void TearDown() override
    {
        for (pid_t pid : started)
            stopChild(pid, SIGKILL);
    }

    pid_t start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                const std::filesystem::path& log)
    {
        const pid_t pid = startProgram(program, arguments, log);
        if (pid > 0)
            started.push_back(pid);
        return pid;
    }

    bool startWatcher()
    {
        return start(folder.path() / "QuilletWatch", {}, watcherLog) > 0 &&
               waitUntil([&] { return countOf(readFile(watcherLog), "StartDB End") == 1; });
    }

    // Starts the link while the phone is away; waits until it has looked for it.
    pid_t startLink(const std::vector<std::string>& more = {})
    {
        std::vector<std::string> arguments{"phone", "link", volume};
        arguments.insert(arguments.end(), more.begin(), more.end());
        const pid_t pid = start(kQuilletTool, arguments, linkLog);
        return pid > 0 && waitUntil([&] { return linkSays("no paired phone is reachable"); }) ? pid : -1;
    }

    bool linkSays(const std::string& piece, std::size_t times = 1) const
    {
        return countOf(readFile(linkLog), piece) >= times;
    }

    Expenses expenses() const
    {
        Expenses rows;
        sqlite3* db = nullptr;
        sqlite3_stmt* select = nullptr;
        if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 5000);
            if (sqlite3_prepare_v2(db, "SELECT expenseTime, amount FROM expense ORDER BY expenseTime", -1, &select,
                                   nullptr) == SQLITE_OK)
                while (sqlite3_step(select) == SQLITE_ROW)
                    rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                                      sqlite3_column_int(select, 1));
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
        return rows;
    }

    // Waits until data.db holds `count` expenses, then a moment for any that should not come.
    Expenses expensesOnceThere(std::size_t count)
    {
        waitUntil([&] { return expenses().size() >= count; }, std::chrono::seconds(20));
        waitUntilIdle(started.front());
        return expenses();
    }

    ScratchFolder folder;
    std::string database = folder.file("data.db");
    std::string volume = (folder.path() / "My Storage" / "MMS" / "mms.edb").string();
    std::filesystem::path watcherLog = folder.path() / "watcher.log";
    std::filesystem::path linkLog = folder.path() / "link.log";
    PrivateBus bus{folder.path()};
    StandInDaemon daemon{folder.path() / "daemon.log"};
    std::vector<pid_t> started;
};

// The phone connects: the link asks it, its history goes in silently; a card text then arrives as
// an expense. Repeats (the phone asked again after it came back, the conversation's page) and a
// backup holding the same text write nothing again; a sent message is skipped.
TEST_F(LinkEndToEnd, ACardTextTheDaemonRelaysIsStoredOnceWhateverRepeatsIt)
{
    // Last night's backup is in the volume already.
    writeText(folder.path() / "sms-1.xml",
              "<smses><sms address=\"1588-1788\" date=\"" + std::to_string(kLastNight) + "\" type=\"1\" body=\"" +
                  kLastNightText + "\" /></smses>");
    ASSERT_EQ(runProgram(kQuilletTool, {"phone", "sync", volume, (folder.path() / "sms-1.xml").string()}).exitStatus, 0);
    ASSERT_TRUE(startWatcher()) << readFile(watcherLog);
    ASSERT_TRUE(daemon.receive(1, 7, kLastNight, kKbCard, kLastNightText));
    const pid_t link = startLink();
    ASSERT_GT(link, 0) << readFile(linkLog);
    EXPECT_EQ(countOf(daemon.log(), "requestAllConversationThreads"), 0u) << "asked before the phone is there";

    ASSERT_TRUE(daemon.setReachable(true));
    ASSERT_TRUE(waitUntil([&] { return linkSays("message 1 (" + std::to_string(kLastNight) + " ms) already present"); }))
        << readFile(linkLog) << daemon.log();
    EXPECT_EQ(countOf(daemon.log(), "requestAllConversationThreads"), 1u);

    ASSERT_TRUE(daemon.receive(2, 7, kFirst, kKbCard, kFirstText));
    ASSERT_TRUE(daemon.receive(3, 7, kFirst + 60000, kKbCard, "감사합니다", 2));
    EXPECT_EQ(expensesOnceThere(1), (Expenses{{"2023-11-15 07:13:20", 5000}})) << readFile(linkLog);

    // The phone goes and comes back: asked again, it repeats the newest messages, and the
    // conversation's page repeats all of them.
    ASSERT_TRUE(daemon.setReachable(false));
    ASSERT_TRUE(daemon.setReachable(true));
    ASSERT_TRUE(waitUntil([&] { return countOf(daemon.log(), "requestAllConversationThreads") == 2; }));
    ASSERT_TRUE(waitUntil([&] { return linkSays("message 3 (" + std::to_string(kFirst + 60000) + " ms) skipped", 2); }))
        << readFile(linkLog);
    const std::string backup = "<smses><sms address=\"1588-1788\" date=\"" + std::to_string(kFirst) +
                               "\" type=\"1\" body=\"" + kFirstText + "\" /></smses>";
    writeText(folder.path() / "sms-2.xml", backup);
    const ProgramRun sync = runProgram(kQuilletTool, {"phone", "sync", volume, (folder.path() / "sms-2.xml").string()});
    EXPECT_NE(sync.out.find("1 read, 0 written, 1 already present"), std::string::npos) << sync.out << sync.err;

    EXPECT_EQ(expensesOnceThere(1), (Expenses{{"2023-11-15 07:13:20", 5000}}));
    EXPECT_EQ(countOf(readFile(watcherLog), "DB_CEOID_CREATED"), 1u) << readFile(watcherLog);
    EXPECT_EQ(countOf(readFile(linkLog), "written and announced"), 1u) << readFile(linkLog);
    EXPECT_EQ(countOf(readFile(linkLog), "written (history)"), 0u) << readFile(linkLog);
    EXPECT_EQ(countOf(daemon.log(), "requestConversation 7 0"), 1u) << "the page after the new payment";

    ::kill(link, SIGTERM);
    int status = -1;
    ASSERT_EQ(::waitpid(link, &status, 0), link);
    std::erase(started, link);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(linkSays("link ended")) << readFile(linkLog);
}

// The daemon dies after the first payment; while it is away the phone receives two more. When it is
// back the link asks again, and the conversation's page brings the one that is not the newest.
TEST_F(LinkEndToEnd, TheDaemonRestartingMidWayLosesNothing)
{
    ASSERT_TRUE(startWatcher()) << readFile(watcherLog);
    ASSERT_GT(startLink(), 0) << readFile(linkLog);
    ASSERT_TRUE(daemon.setReachable(true));
    ASSERT_TRUE(waitUntil([&] { return countOf(daemon.log(), "requestAllConversationThreads") == 1; }));
    ASSERT_TRUE(daemon.receive(1, 7, kFirst, kKbCard, kFirstText));
    EXPECT_EQ(expensesOnceThere(1), (Expenses{{"2023-11-15 07:13:20", 5000}})) << readFile(linkLog);

    daemon.stop(SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return linkSays("KDE Connect has stopped"); })) << readFile(linkLog);
    ASSERT_TRUE(daemon.start()) << daemon.log();
    for (const auto& [id, date, text] : {std::tuple{1, kFirst, kFirstText}, std::tuple{2, kSecond, kSecondText},
                                         std::tuple{3, kThird, kThirdText}})
        ASSERT_TRUE(daemon.receive(id, 7, date, kKbCard, text));
    ASSERT_TRUE(daemon.setReachable(true));

    EXPECT_EQ(expensesOnceThere(3), (Expenses{{"2023-11-15 07:13:20", 5000},
                                              {"2023-11-15 07:20:00", 8500},
                                              {"2023-11-15 07:25:00", 1800}}))
        << readFile(linkLog) << daemon.log();
    EXPECT_EQ(countOf(readFile(linkLog), "written and announced"), 3u) << readFile(linkLog);
    EXPECT_EQ(countOf(readFile(watcherLog), "DB_CEOID_CREATED"), 3u) << readFile(watcherLog);
}

// The session bus goes away (the user's session bus restarted) with the daemon on it; the link says
// so, connects again once the bus is back, and asks the phone again.
TEST_F(LinkEndToEnd, TheLinkWaitsForTheBusToComeBack)
{
    ASSERT_TRUE(startWatcher()) << readFile(watcherLog);
    ASSERT_GT(startLink(), 0) << readFile(linkLog);
    ASSERT_TRUE(daemon.setReachable(true));
    ASSERT_TRUE(daemon.receive(1, 7, kFirst, kKbCard, kFirstText));
    ASSERT_TRUE(waitUntil([&] { return linkSays("written and announced"); })) << readFile(linkLog) << daemon.log();

    daemon.stop(SIGKILL);
    bus.stop();
    ASSERT_TRUE(waitUntil([&] { return linkSays("the session bus has gone away"); })) << readFile(linkLog);
    ASSERT_TRUE(bus.start());
    ASSERT_TRUE(daemon.start()) << daemon.log();
    ASSERT_TRUE(daemon.receive(1, 7, kFirst, kKbCard, kFirstText));
    ASSERT_TRUE(daemon.receive(2, 7, kSecond, kKbCard, kSecondText));
    ASSERT_TRUE(waitUntil([&] { return linkSays("connected to the session bus", 2); })) << readFile(linkLog);
    ASSERT_TRUE(daemon.setReachable(true));

    EXPECT_EQ(expensesOnceThere(2), (Expenses{{"2023-11-15 07:13:20", 5000}, {"2023-11-15 07:20:00", 8500}}))
        << readFile(linkLog) << daemon.log();
}

// Another program holds the phone store's write lock past its busy timeout when a card text
// arrives: the link keeps the message and writes it once the store is free.
TEST_F(LinkEndToEnd, AMessageTheBusyStoreRefusedIsWrittenOnceItIsFree)
{
    ASSERT_TRUE(startWatcher()) << readFile(watcherLog);
    ASSERT_GT(startLink(), 0) << readFile(linkLog);
    ASSERT_TRUE(daemon.setReachable(true));
    ASSERT_TRUE(waitUntil([&] { return countOf(daemon.log(), "requestAllConversationThreads") == 1; }));

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(volume.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_TRUE(daemon.receive(1, 7, kFirst, kKbCard, kFirstText));
    const bool refused = waitUntil([&] { return linkSays("failed"); }, std::chrono::seconds(20));
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    ASSERT_TRUE(refused) << readFile(linkLog);

    EXPECT_EQ(expensesOnceThere(1), (Expenses{{"2023-11-15 07:13:20", 5000}})) << readFile(linkLog);
    EXPECT_TRUE(linkSays("again: message 1 (" + std::to_string(kFirst) + " ms) written and announced"))
        << readFile(linkLog);
}

// A card app the settings name posts its approval as a notification: stored once, although the
// phone shows it again on each connection and the link itself restarts; another app's notification
// and a card app the settings leave out write nothing. The same key and text a week later is a
// payment of its own.
TEST_F(LinkEndToEnd, ACardAppsNotificationIsStoredOnceAsItsIssuersText)
{
    // The apps' texts are today's layouts, and their numbers today's.
    ASSERT_EQ(runProgram(kQuilletTool, {"db", "formats", database, "current"}).exitStatus, 0);
    ASSERT_EQ(runProgram(kQuilletTool, {"db", "notification-apps", database, "KB Pay, 신한카드=1544-7200"}).exitStatus, 0);
    ASSERT_TRUE(startWatcher()) << readFile(watcherLog);
    pid_t link = startLink({"--db", database});
    ASSERT_GT(link, 0) << readFile(linkLog);
    ASSERT_TRUE(daemon.setReachable(true));
    const std::string key = "0|com.kbcard.kbkookmincard|7001|null|10123";
    ASSERT_TRUE(daemon.notify("카카오톡", "0|com.kakao.talk|1|null|10100", "엄마", "5,000원 보냈어"));
    ASSERT_TRUE(daemon.notify("현대카드", "0|com.hyundaicard.appcard|1|null|10200", "현대카드", kSecondText));
    ASSERT_TRUE(daemon.notify("KB Pay", key, "KB국민카드", kFirstText));
    ASSERT_TRUE(waitUntil([&] { return linkSays("notification of KB Pay"); })) << readFile(linkLog) << daemon.log();
    EXPECT_EQ(expensesOnceThere(1).size(), 1u) << readFile(linkLog);
    ASSERT_EQ(expenses().size(), 1u);
    EXPECT_EQ(expenses().front().second, 5000);

    ::kill(link, SIGTERM);
    ASSERT_EQ(::waitpid(link, nullptr, 0), link);
    std::erase(started, link);
    ASSERT_TRUE(daemon.setReachable(false));
    link = start(kQuilletTool, {"phone", "link", volume, "--db", database}, linkLog);
    ASSERT_TRUE(waitUntil([&] { return linkSays("no paired phone is reachable", 2); })) << readFile(linkLog);
    ASSERT_TRUE(daemon.setReachable(true));
    ASSERT_TRUE(waitUntil([&] { return linkSays("notification of KB Pay", 2); })) << readFile(linkLog);

    EXPECT_EQ(expensesOnceThere(1).size(), 1u) << readFile(linkLog);
    EXPECT_EQ(countOf(readFile(linkLog), "notification of KB Pay"), 2u) << readFile(linkLog);
    EXPECT_TRUE(linkSays("already present")) << readFile(linkLog);
    EXPECT_EQ(countOf(readFile(linkLog), "written and announced"), 1u) << readFile(linkLog);
    EXPECT_EQ(countOf(readFile(watcherLog), "DB_CEOID_CREATED"), 1u) << readFile(watcherLog);
    EXPECT_EQ(countOf(readFile(linkLog), "카카오톡") + countOf(readFile(linkLog), "현대카드"), 0u) << readFile(linkLog);

    // A week later the app posts a payment of the same shop and amount under the same key: a payment
    // of its own. The link reads the machine's clock, so the week passes in its note of when it last
    // saw the first.
    sqlite3* phoneStore = nullptr;
    ASSERT_EQ(sqlite3_open_v2(volume.c_str(), &phoneStore, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(phoneStore, 5000);
    const int aged = sqlite3_exec(phoneStore,
                                  "UPDATE notification_moment SET last_seen_ms = last_seen_ms - 604800000",
                                  nullptr, nullptr, nullptr);
    sqlite3_close(phoneStore);
    ASSERT_EQ(aged, SQLITE_OK);
    // The phone store tells messages apart to the second; the week did not pass on its records, so
    // the second one waits for the next second, as a real week later would be.
    const auto agedAt = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    ASSERT_TRUE(waitUntil([&] { return std::chrono::system_clock::now() >= agedAt + std::chrono::seconds(1); }));
    ASSERT_TRUE(daemon.notify("KB Pay", key, "KB국민카드", kFirstText));
    ASSERT_TRUE(waitUntil([&] { return linkSays("notification of KB Pay", 3); })) << readFile(linkLog);
    EXPECT_EQ(expensesOnceThere(2).size(), 2u) << readFile(linkLog);
    EXPECT_EQ(countOf(readFile(linkLog), "written and announced"), 2u) << readFile(linkLog);
}

// An internet bank's app: its card payment's notification is stored as the bank's card payment
// (title "카드 결제 5,100원" above its text, as the app shows it), its deposit's is not.
TEST_F(LinkEndToEnd, AnInternetBanksCardPaymentIsStoredAndItsDepositIsNot)
{
    ASSERT_EQ(runProgram(kQuilletTool, {"db", "formats", database, "current"}).exitStatus, 0);
    ASSERT_EQ(runProgram(kQuilletTool, {"db", "notification-apps", database, "카카오뱅크"}).exitStatus, 0);
    ASSERT_TRUE(startWatcher()) << readFile(watcherLog);
    const pid_t link = startLink({"--db", database});
    ASSERT_GT(link, 0) << readFile(linkLog);
    ASSERT_TRUE(daemon.setReachable(true));
    ASSERT_TRUE(daemon.notify("카카오뱅크", "0|com.kakaobank.channel|1|null|10300", "입금 398,400원",
                              "홍*동 → 입출금통장(1111) 잔액 1,000,000원"));
    ASSERT_TRUE(daemon.notify("카카오뱅크", "0|com.kakaobank.channel|2|null|10301", "카드 결제 5,100원",
                              "체크카드(3308) | 청계상회 잔액 185,400원"));
    ASSERT_TRUE(waitUntil([&] { return linkSays("notification of 카카오뱅크", 2); })) << readFile(linkLog) << daemon.log();
    EXPECT_EQ(expensesOnceThere(1).size(), 1u) << readFile(linkLog) << readFile(watcherLog);
    ASSERT_EQ(expenses().size(), 1u);
    EXPECT_EQ(expenses().front().second, 5100);
}

} // namespace
