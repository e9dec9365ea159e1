// What a sync promises beside the rest of the system, with the real `quillet`: a live delivery is not
// locked out by a long sync; a sync cut by a signal leaves whole slices and the next one completes
// it; a time-zone change or a second route never doubles a message; an iPhone database's newest
// messages in its write-ahead log are read without touching the user's files; a huge text is skipped
// with bounded memory.

#include "SyncTestSupport.h"
#include "phonesync/BackupSync.h"

#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

const std::string kPayment = "[KB카드]홍*동님 11/15 07:13 스타벅스 5,000원 사용";

// Many received messages, one a minute, each a different card payment text.
std::string manyMessages(int count)
{
    std::string elements;
    for (int i = 0; i < count; ++i)
        elements += receivedSms(std::to_string(1700000000000LL + i * 60000LL),
                                "[KB카드]홍*동님 11/15 07:13 가게" + std::to_string(i) + " 5,000원 사용");
    return androidBackup(elements);
}

std::int64_t recordsIn(const std::string& volume)
{
    sqlite3* db = nullptr;
    std::int64_t count = -1;
    if (sqlite3_open_v2(volume.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM edb_record", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

// Looks without reaping, so that the test can still wait for the program and read its status.
bool hasExited(pid_t pid)
{
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

class SyncPromise : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("TZ", "Asia/Seoul", 1);
        ASSERT_TRUE(makeVolume(volume));
    }
    void TearDown() override
    {
        if (pid > 0 && ::kill(pid, 0) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    ProgramRun sync(const std::vector<std::string>& files)
    {
        std::vector<std::string> words{"phone", "sync", volume};
        words.insert(words.end(), files.begin(), files.end());
        return runProgram(kQuilletTool, words);
    }

    ScratchFolder folder;
    std::string volume = folder.file("mms.edb");
    pid_t pid = -1;
};

TEST_F(SyncPromise, ALiveDeliveryIsStoredWhileALongSyncRuns)
{
    const std::string backup = folder.file("sms-long.xml");
    // Long enough that the sync still runs when the delivery is done, however fast the machine.
    writeText(backup, manyMessages(40000));
    pid = startProgram(kQuilletTool, {"phone", "sync", "--slice", "20", volume, backup}, folder.file("sync.log"));
    ASSERT_TRUE(waitUntil([&] { return recordsIn(volume) > 0; })) << readFile(folder.file("sync.log"));

    const ProgramRun deliver =
        runProgram(kQuilletTool, {"phone", "deliver", volume, "--sender", "15881788", "--body", "실시간 " + kPayment});
    EXPECT_EQ(deliver.exitStatus, 0) << deliver.err;
    EXPECT_FALSE(hasExited(pid)) << "the sync ended before the delivery could be tried beside it";
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    pid = -1;
    EXPECT_EQ(WEXITSTATUS(status), 0) << readFile(folder.file("sync.log"));
    const std::vector<ListedMessage> stored = listedMessages(volume);
    EXPECT_EQ(stored.size(), 40001u);
    EXPECT_EQ(std::count_if(stored.begin(), stored.end(), [](const ListedMessage& m) { return m.body == "실시간 " + kPayment; }), 1);
}

// A signal in the middle of a file of the watch folder ends the watch at once; what was written is
// whole slices, and the next sync writes the rest.
TEST_F(SyncPromise, AWatchStoppedMidFileLeavesWholeSlicesAndTheNextSyncCompletesIt)
{
    const std::filesystem::path watched = folder.path() / "Backups";
    std::filesystem::create_directories(watched);
    writeText(watched / "sms-long.xml", manyMessages(20000));
    const std::string log = folder.file("watch.log");
    pid = startProgram(kQuilletTool, {"phone", "sync", "--slice", "50", volume, "--watch", watched.string()}, log);
    ASSERT_TRUE(waitUntil([&] { return recordsIn(volume) > 0; })) << readFile(log);
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    pid = -1;
    ASSERT_TRUE(WIFEXITED(status)) << readFile(log);
    EXPECT_EQ(WEXITSTATUS(status), 0) << readFile(log);
    EXPECT_NE(readFile(log).find("sms-long.xml: stopped before its end; "), std::string::npos) << readFile(log);

    const std::int64_t written = recordsIn(volume);
    EXPECT_LT(written, 20000);
    EXPECT_EQ(written % 50, 0) << "a slice was cut";
    const ProgramRun again = sync({(watched / "sms-long.xml").string()});
    EXPECT_NE(again.out.find("20000 read, " + std::to_string(20000 - written) + " written, " + std::to_string(written) +
                             " already present"),
              std::string::npos)
        << again.out << again.err;
}

// The same night's backup synced on a machine whose zone changed: nothing is written twice, and the
// import stores each payment once.
TEST_F(SyncPromise, ATimeZoneChangeWritesNothingTwice)
{
    const std::string backup = folder.file("sms.xml");
    writeText(backup, androidBackup(receivedSms("1700000000000", kPayment) +
                                    receivedSms("1700000060000", "[KB카드]홍*동님 11/15 07:14 김밥천국 8,500원 사용")));
    EXPECT_NE(sync({backup}).out.find("2 read, 2 written, 0 already present"), std::string::npos);
    ::setenv("TZ", "Europe/Berlin", 1);
    const ProgramRun again = sync({backup});
    EXPECT_NE(again.out.find("2 read, 0 written, 2 already present"), std::string::npos) << again.out << again.err;
    ::setenv("TZ", "Asia/Seoul", 1);

    const std::string data = folder.file("data.db");
    ASSERT_EQ(runProgram(kQuilletTool, {"db", "init", data}).exitStatus, 0);
    const ProgramRun imported = runProgram(kQuilletTool, {"import", "--db", data, volume});
    EXPECT_EQ(imported.exitStatus, 0) << imported.err;
    EXPECT_EQ(countOf(imported.out, "stored\t"), 2u) << imported.out;
}

struct RouteCase {
    const char* name;
    std::string deliveredSender; // as `quillet phone deliver` is given it
    std::string backupAddress;   // as the backup app writes the same sender
    std::string backupDate;      // milliseconds: the moment the delivery stamped, with its milliseconds
};

std::ostream& operator<<(std::ostream& out, const RouteCase& row) { return out << row.name; }

// 2023/11/15 07:13:20 in Korea is 1700000000 s.
const RouteCase kRoutes[] = {
    {"SameNumberSameSecond", "15881788", "15881788", "1700000000000"},
    {"BackupHasMilliseconds", "15881788", "15881788", "1700000000999"},
    {"BackupWritesTheCountryCode", "15881788", "+8215881788", "1700000000450"},
    {"DeliveryWritesTheDashes", "1588-1788", "15881788", "1700000000000"},
};

class MessageFromTwoRoutes : public SyncPromise, public ::testing::WithParamInterface<RouteCase> {};

// Delivered live (and announced), then found in the backup by the watch folder: one message,
// announced once.
TEST_P(MessageFromTwoRoutes, IsOneMessageAnnouncedOnce)
{
    const std::filesystem::path watched = folder.path() / "Backups";
    std::filesystem::create_directories(watched);
    const std::string log = folder.file("watch.log");
    pid = startProgram(kQuilletTool, {"phone", "sync", volume, "--watch", watched.string()}, log);
    ASSERT_TRUE(waitUntil([&] { return readFile(log).find("watching") != std::string::npos; })) << readFile(log);

    const ProgramRun deliver = runProgram(kQuilletTool, {"phone", "deliver", volume, "--sender", GetParam().deliveredSender,
                                                         "--body", kPayment, "--time", "2023/11/15 07:13:20"});
    ASSERT_EQ(deliver.exitStatus, 0) << deliver.err;
    writeText(watched / "sms-1.xml", androidBackup(receivedSms(GetParam().backupDate, kPayment, GetParam().backupAddress)));
    EXPECT_TRUE(waitUntil([&] {
        return readFile(log).find("sms-1.xml: 1 read, 0 written, 1 already present, 0 skipped, 0 announced") !=
               std::string::npos;
    })) << readFile(log);
    EXPECT_EQ(listedMessages(volume).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Rows, MessageFromTwoRoutes, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

// A volume from before identities were noted: its records are noted when a sync opens it, so the
// backup of a message it holds adds nothing.
TEST_F(SyncPromise, AnOlderVolumesMessagesAreNotWrittenAgain)
{
    ASSERT_EQ(runProgram(kQuilletTool, {"phone", "deliver", volume, "--sender", "15881788", "--body", kPayment, "--time",
                                        "2023/11/15 07:13:20"})
                  .exitStatus,
              0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(volume.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE inbox_identity", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const std::string backup = folder.file("sms.xml");
    writeText(backup, androidBackup(receivedSms("1700000000300", kPayment, "+8215881788")));
    const ProgramRun run = sync({backup});
    EXPECT_NE(run.out.find("1 read, 0 written, 1 already present"), std::string::npos) << run.out << run.err;
}

// The entry point another route (the live link) writes through: the same identity rules, and every
// message it writes announced.
TEST_F(SyncPromise, AnotherRouteWritesThroughTheSameRules)
{
    BackupSync route;
    std::string error;
    ASSERT_TRUE(route.open(volume, error)) << error;
    const std::vector<BackupMessage> messages{{"+8215881788", kPayment, 1700000000123},
                                              {"15881788", "[KB카드]홍*동님 11/15 07:14 김밥천국 8,500원 사용", 1700000060000},
                                              {"15881788", "", 1700000070000}};
    SyncCounts counts = route.storeMessages(messages, true, error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(std::tie(counts.read, counts.written, counts.announced, counts.skipped),
              std::make_tuple(std::size_t{3}, std::size_t{2}, std::size_t{2}, std::size_t{1}));
    counts = route.storeMessages(messages, true, error);
    EXPECT_EQ(std::tie(counts.written, counts.alreadyPresent, counts.announced),
              std::make_tuple(std::size_t{0}, std::size_t{2}, std::size_t{0}));

    const std::string backup = folder.file("sms.xml");
    writeText(backup, androidBackup(receivedSms("1700000000999", kPayment)));
    EXPECT_NE(sync({backup}).out.find("1 read, 0 written, 1 already present"), std::string::npos);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(volume.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* announced = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM edb_change WHERE kind = 1025", -1, &announced, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(announced), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(announced, 0), 2);
    sqlite3_finalize(announced);
    sqlite3_close(db);
}

// The newest message is only in the write-ahead log (the Messages app has not folded it in); the
// user's files stay byte for byte as they were, and nothing is added beside them.
TEST_F(SyncPromise, AnIphoneDatabaseIsReadWithItsWriteAheadLog)
{
    const std::filesystem::path backupFolder = folder.path() / "iphone";
    std::filesystem::create_directories(backupFolder);
    const std::string database = (backupFolder / "sms.db").string();
    ASSERT_TRUE(writeIphoneDatabase(database, {{"+8215881788", "오래된 메시지", {}, 729599400, 0}}));
    sqlite3* phone = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &phone), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(phone,
                           "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                           "INSERT INTO handle (id) VALUES ('+8215881788');"
                           "INSERT INTO message (guid, text, handle_id, date, is_from_me)"
                           " VALUES ('newest', '로그에만 있는 메시지', 2, 729599460, 0);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The phone's connection stays open, so the log is not folded in when the test reads the files.
    std::map<std::string, std::string> before;
    for (const auto& entry : std::filesystem::directory_iterator(backupFolder))
        before[entry.path().filename()] = readFile(entry.path());
    ASSERT_TRUE(before.count("sms.db-wal"));

    const ProgramRun run = sync({database});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.out.find(": 2 read, 2 written"), std::string::npos) << run.out;
    EXPECT_EQ(listedMessages(volume), (std::vector<ListedMessage>{{"2024/02/14 19:30:00", "15881788", "오래된 메시지"},
                                                                  {"2024/02/14 19:31:00", "15881788", "로그에만 있는 메시지"}}));
    std::map<std::string, std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(backupFolder))
        after[entry.path().filename()] = readFile(entry.path());
    EXPECT_TRUE(after == before) << "the user's files were changed";
    sqlite3_close(phone);
}

// A 70 MB text, written by the test: skipped and counted, the message after it stored, and the
// sync's memory stays far below the text's size.
// AddressSanitizer's shadow memory and quarantine add some 20 MiB to the sync's peak; a text held
// whole would still be far past either bound (70 MB, copied more than once).
#ifdef __SANITIZE_ADDRESS__
constexpr long kPeakKiBForAHugeText = 96 * 1024;
#else
constexpr long kPeakKiBForAHugeText = 32 * 1024;
#endif

TEST_F(SyncPromise, AHugeTextIsSkippedWithBoundedMemory)
{
    const std::string backup = folder.file("sms-huge.xml");
    {
        std::ofstream out(backup, std::ios::binary);
        out << androidBackup("").substr(0, androidBackup("").find("</smses>"))
            << "<sms address=\"01012345678\" date=\"1700000000000\" type=\"1\" body=\"";
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 70; ++i)
            out << block;
        out << "\" />\n" << receivedSms("1700000001000", kPayment) << "</smses>\n";
    }
    const pid_t child = startProgram(kQuilletTool, {"phone", "sync", volume, backup}, folder.file("sync.log"));
    int status = 0;
    rusage usage{};
    ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
    EXPECT_EQ(WEXITSTATUS(status), 0) << readFile(folder.file("sync.log"));
    EXPECT_NE(readFile(folder.file("sync.log")).find(": 2 read, 1 written, 0 already present, 1 skipped (1 over 64 KiB)"),
              std::string::npos)
        << readFile(folder.file("sync.log"));
    EXPECT_LT(usage.ru_maxrss, kPeakKiBForAHugeText) << "peak KiB";
    EXPECT_EQ(listedMessages(volume).size(), 1u);
}

} // namespace
