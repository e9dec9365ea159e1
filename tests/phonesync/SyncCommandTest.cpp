// `quillet phone sync` as a real program: its count lines, idempotence, one transaction per file,
// and bad input at its door: a clear error naming the file, nothing written from it, the other
// files still synced.

#include "SyncTestSupport.h"

#include <gtest/gtest.h>
#include <set>
#include <sqlite3.h>

namespace {

// Drives the real `quillet phone sync` against a fresh volume and scratch backup files, then
// judges it by its exit status, its log and what the volume holds afterwards. The fixture makes
// the volume, the tests write backups into the same scratch folder, and one helper runs the
// program and joins its two output streams. Valid input is covered by single tests. Rejected input
// comes from a table whose rows each create one bad argument, which a parameterised test places
// between two good files.
struct CommandRun {
    int exitStatus = -1;
    std::string log; // standard output and error
};

// Puts the subcommand words first, so callers pass just what follows `phone sync`. Standard output
// comes first in the log and standard error after it, whatever the order they were printed in; a
// test that compares the whole log therefore also proves that the other stream was empty.
CommandRun runSync(const std::vector<std::string>& arguments)
{
    std::vector<std::string> words{"phone", "sync"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const ProgramRun run = runProgram(kQuilletTool, words);
    return {run.exitStatus, run.out + run.err};
}

// The three messages are a minute apart. 1700000000000 ms is 22:13:20 UTC on 2023/11/14, so
// 07:13:20 on the 15th in Korea, which agrees with the 07:13 in the text; the third falls at
// 07:15:20.
const std::string kFirst = receivedSms("1700000000000", "[KB카드]홍*동님 11/15 07:13 스타벅스 5,000원 사용");
const std::string kSecond = receivedSms("1700000060000", "[KB카드]홍*동님 11/15 07:14 김밥천국 8,500원 사용");
const std::string kThird = receivedSms("1700000120000", "[KB카드]홍*동님 11/15 07:15 이마트 56,000원 사용");

class SyncCommand : public ::testing::Test {
protected:
    // The zone is set in the test's own environment so that the programs it starts inherit it. The
    // expected listing times are Korean local times and would differ under another zone.
    void SetUp() override
    {
        ::setenv("TZ", "Asia/Seoul", 1);
        ASSERT_TRUE(makeVolume(volume));
    }

    // Returns the full path, because the program names a file in its log by the argument it was
    // given and the tests build their expected lines from it.
    std::string backup(const std::string& name, const std::string& content)
    {
        const std::string path = folder.file(name);
        writeText(path, content);
        return path;
    }

    // Must stay declared before `volume`, whose initialiser calls it: members are initialised in
    // declaration order.
    ScratchFolder folder;
    std::string volume = folder.file("mms.edb");
};

TEST_F(SyncCommand, SyncingAgainAddsOnlyWhatIsNew)
{
    const std::string monday = backup("sms-1.xml", androidBackup(kFirst + kSecond));
    const std::string tuesday = backup("sms-2.xml", androidBackup(kFirst + kSecond + kThird));

    CommandRun run = runSync({volume, monday});
    EXPECT_EQ(run.exitStatus, 0) << run.log;
    EXPECT_EQ(run.log, monday + ": 2 read, 2 written, 0 already present, 0 skipped\n");
    run = runSync({volume, monday});
    EXPECT_EQ(run.log, monday + ": 2 read, 0 written, 2 already present, 0 skipped\n");
    // Tuesday's file repeats Monday's two messages and adds one, hence 3 read, 1 written and 2
    // already present.
    run = runSync({volume, tuesday});
    EXPECT_EQ(run.log, tuesday + ": 3 read, 1 written, 2 already present, 0 skipped\n");
    EXPECT_EQ(listedMessages(volume).size(), 3u);
}

// Messages are written a few dozen at a time and each slice on the writer thread: a message that comes
// again in the same file (next to its first, or slices later), and two texts at one moment, are told
// apart as one by one; every record keeps its own delivery sequence and identity.
TEST_F(SyncCommand, MessagesWrittenTogetherKeepTheirOwnRecords)
{
    std::string elements;
    // Integer division gives each moment two texts: 0 and 1 share the first, 2 and 3 the next, 50
    // moments in all. The 07:13 inside the text stays fixed, so only the date attribute separates
    // the moments.
    for (int i = 0; i < 100; ++i) {
        const std::string sms = receivedSms(std::to_string(1700000000000LL + (i / 2) * 60000LL),
                                            "[KB카드]홍*동님 11/15 07:13 가게" + std::to_string(i) + " 5,000원 사용");
        elements += sms;
        if (i == 3 || i == 10)
            elements += sms; // again at once, in the same group
        // Repeats message 0 exactly. It is the 94th element (91 from the loop so far, two
        // immediate repeats, then this one), well beyond a first slice of 40. The file thus holds
        // 100 + 2 + 1 = 103 elements.
        if (i == 90)
            elements += receivedSms("1700000000000", "[KB카드]홍*동님 11/15 07:13 가게0 5,000원 사용");
    }
    const std::string file = backup("sms-many.xml", androidBackup(elements));
    const CommandRun run = runSync({volume, file, "--slice", "40"});
    EXPECT_EQ(run.exitStatus, 0) << run.log;
    EXPECT_EQ(run.log, file + ": 103 read, 100 written, 3 already present, 0 skipped\n");
    const std::vector<ListedMessage> listed = listedMessages(volume);
    // The set folds equal entries together, so 100 here means that no message was lost or replaced
    // by a second copy of another.
    EXPECT_EQ(std::set<ListedMessage>(listed.begin(), listed.end()).size(), 100u);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(volume.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* own = nullptr;
    // Counts the records whose parts belong together. Property 6 must be 20 characters long and
    // equal the record's own id as a number. Character 26 of property 5 is where the loop number
    // starts, and CAST stops at the space after it; the noted moment must follow from that number.
    // For message 17, 17 / 2 is 8, so the moment must be 1700000000 + 480. A value swapped between
    // records of one group lowers the count.
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT COUNT(*) FROM edb_record AS r"
                                 " JOIN edb_property AS q ON q.record_id = r.id AND q.position = 6"
                                 " JOIN edb_property AS b ON b.record_id = r.id AND b.position = 5"
                                 " JOIN inbox_identity AS i ON i.record_id = r.id"
                                 " WHERE CAST(q.value AS INTEGER) = r.id AND length(q.value) = 20"
                                 "   AND i.moment = 1700000000 + ((CAST(substr(b.value, 26) AS INTEGER)) / 2) * 60",
                                 -1, &own, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(own), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(own, 0), 100);
    // The statement has to be finalized first, as sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(own);
    sqlite3_close(db);
}

// A backup cut off in the middle, as a sync app leaves it when the phone goes away: the complete
// messages before the cut are not written either, and the whole file adds them later.
TEST_F(SyncCommand, AFileCutInTheMiddleWritesNothing)
{
    const std::string whole = androidBackup(kFirst + kSecond + kThird);
    const std::string cut = backup("sms-cut.xml", whole.substr(0, whole.find(kThird) + kThird.size() / 2));
    CommandRun run = runSync({volume, cut});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.log.find("quillet phone sync: " + cut + ": line 5, column "), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("nothing written from this file"), std::string::npos) << run.log;
    EXPECT_TRUE(listedMessages(volume).empty());

    run = runSync({volume, backup("sms-whole.xml", whole)});
    EXPECT_EQ(run.exitStatus, 0) << run.log;
    EXPECT_EQ(listedMessages(volume).size(), 3u);
}

// The volume is valid here, so the complaint can only be about the absent files. The log is
// compared whole.
TEST_F(SyncCommand, NothingToSyncIsAnError)
{
    const CommandRun run = runSync({volume});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.log, "quillet phone sync: give backup files, or --watch DIR\n");
}

TEST_F(SyncCommand, AVolumeThatIsNotOneIsRefused)
{
    const std::string file = backup("sms.xml", androidBackup(kFirst));
    // The same XML file serves as volume and as backup. It is readable as a backup, so the refusal
    // must come from its use as the volume.
    const CommandRun run = runSync({file, file});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.log.find("quillet phone sync: " + file + ": not a message-store volume"), std::string::npos)
        << run.log;
}

// One row of the table. `name` becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores. `error` follows directly after the path in the expected log,
// which is why it starts with a colon.
struct BadInput {
    const char* name;
    std::function<std::string(SyncCommand&, const std::string& path)> make; // gives the argument
    std::string error;
};

// GoogleTest prints a parameter through this operator when it describes a test; without it the
// output would be the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const BadInput& row) { return out << row.name; }

std::string writeTo(const std::string& path, const std::string& content)
{
    writeText(path, content);
    return path;
}

const BadInput kBadInput[] = {
    {"MismatchedTag",
     [](SyncCommand&, const std::string& path) {
         return writeTo(path, androidBackup(kFirst + "<mms date=\"1\" msg_box=\"1\"></sms>\n"));
     },
     ": line 4, column 29: mismatched tag"},
    {"DoctypeWithNestedEntities",
     [](SyncCommand&, const std::string& path) {
         // Column 17 is the `[` that opens the internal subset, so the refusal comes before an
         // entity is declared, let alone expanded. Expanded, `c` would be 8 × 8 × 8 = 512 letters.
         return writeTo(path, "<?xml version=\"1.0\"?>\n<!DOCTYPE smses [<!ENTITY a \"aaaaaaaa\"><!ENTITY b "
                              "\"&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>\n<smses>" +
                                  kFirst + "<sms address=\"1\" date=\"1\" type=\"1\" body=\"&c;\"/></smses>");
     },
     ": line 2, column 17: a DOCTYPE is not accepted in a backup"},
    {"ExternalDtd",
     [](SyncCommand&, const std::string& path) {
         // With no internal subset the refusal comes at the closing `>`, column 44.
         return writeTo(path, "<?xml version=\"1.0\"?>\n<!DOCTYPE smses SYSTEM \"file:///etc/passwd\">\n<smses>" +
                                  kFirst + "</smses>");
     },
     ": line 2, column 44: a DOCTYPE is not accepted in a backup"},
    {"UndeclaredEntity",
     [](SyncCommand&, const std::string& path) {
         return writeTo(path, androidBackup(kFirst + receivedSms("1700000001000", "&card;")));
     },
     ": line 4, column 1: undefined entity"},
    {"ReferencePastTheLastCharacter",
     [](SyncCommand&, const std::string& path) {
         // 0x10000D83D needs more than 32 bits. Cut to 32 it would become D83D, which pairs with
         // DE00 as the surrogates of U+1F600, so an overflowing reader would accept it as an
         // emoji.
         return writeTo(path, androidBackup(kFirst + receivedSms("1700000001000", "&#x10000D83D;&#xDE00;")));
     },
     ": line 4, column 61: reference to invalid character number"},
    {"DecimalReferencePastTheLastCharacter",
     [](SyncCommand&, const std::string& path) {
         // 1114112 is 0x110000, one past the last Unicode character, 0x10FFFF.
         return writeTo(path, androidBackup(kFirst + receivedSms("1700000001000", "&#1114112;")));
     },
     ": line 4, column 61: reference to invalid character number"},
    {"AnotherXmlDocument",
     [](SyncCommand&, const std::string& path) { return writeTo(path, "<html><body>" + kFirst + "</body></html>"); },
     ": line 1, column 1: not an SMS Backup & Restore file: the document is <html>"},
    {"DateThatIsNoNumber",
     [](SyncCommand&, const std::string& path) {
         return writeTo(path, androidBackup(kFirst + receivedSms("어제", "x")));
     },
     ": line 4, column 1: the \"date\" attribute is missing or is not a number of milliseconds"},
    {"DateOutOfRange",
     [](SyncCommand&, const std::string& path) {
         // The 17 digits still fit a 64-bit integer, so this reaches the range check instead of
         // failing as a number.
         return writeTo(path, androidBackup(kFirst + receivedSms("99999999999999999", "x")));
     },
     ": line 4, column 1: a receive time out of range (99999999999999999 ms since 1970)"},
    {"NoBackupAtAll",
     [](SyncCommand&, const std::string& path) { return writeTo(path, "date,sender,body\n1,2,3\n"); },
     ": is not a phone backup"},
    {"EmptyFile", [](SyncCommand&, const std::string& path) { return writeTo(path, ""); }, ": is not a phone backup"},
    {"SqliteFileThatIsNoMessagesDatabase",
     [](SyncCommand&, const std::string& path) {
         makeVolume(path);
         return path;
     },
     ": is not an iPhone messages database: it has no message and handle tables"},
    {"DamagedSqliteFile",
     [](SyncCommand&, const std::string& path) {
         // The length is given explicitly because the 16-byte SQLite header ends in a NUL, which a
         // plain C string would lose. The file is then recognised as SQLite but its contents are
         // unusable.
         return writeTo(path, std::string("SQLite format 3\0", 16) + std::string(4000, '\x7f'));
     },
     ": is not an iPhone messages database"},
    {"MessageTableOfAnUnknownIphone",
     [](SyncCommand&, const std::string& path) {
         // Both tables exist, so the check for tables passes and the one for columns must fail.
         // `body` and `direction` stand where `text` and `is_from_me` are expected, and those two
         // are the names the error lists.
         writeIphoneDatabase(path, {},
                             "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY, id TEXT);"
                             "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, body TEXT, handle_id INTEGER, "
                             "date INTEGER, direction INTEGER);");
         return path;
     },
     ": has a message table this reader does not know (an older or newer iPhone?): no text, is_from_me"},
    {"FolderWithoutMessagesDatabase",
     [](SyncCommand&, const std::string& path) {
         std::filesystem::create_directories(path);
         return path;
     },
     ": a folder without an iPhone messages database"},
    {"MissingFile", [](SyncCommand&, const std::string& path) { return path; },
     ": cannot be read (No such file or directory)"},
};

// Adds just the parameter interface, since SyncCommand already derives from ::testing::Test;
// TestWithParam would bring in a second Test base.
class SyncBadInput : public SyncCommand, public ::testing::WithParamInterface<BadInput> {};

TEST_P(SyncBadInput, IsNamedAndWritesNothingWhileTheOtherFilesAreSynced)
{
    const std::string before = backup("sms-before.xml", androidBackup(kFirst));
    // The row creates its input now, after SetUp, and the path it returns is both the argument and
    // the name expected in the error.
    const std::string bad = GetParam().make(*this, folder.file("bad-input"));
    const std::string after = backup("sms-after.xml", androidBackup(kThird));
    const CommandRun run = runSync({volume, before, bad, after});
    // One bad file is enough for exit status 1, even though the files on both sides of it are
    // stored.
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.log.find("quillet phone sync: " + bad + GetParam().error), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("; nothing written from this file\n"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find(before + ": 1 read, 1 written"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find(after + ": 1 read, 1 written"), std::string::npos) << run.log;
    const std::vector<ListedMessage> stored = listedMessages(volume);
    // Exactly the messages of the two good files remain, the first at 07:13:20 and the third two
    // minutes later.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].time, "2023/11/15 07:13:20");
    EXPECT_EQ(stored[1].time, "2023/11/15 07:15:20");
}

INSTANTIATE_TEST_SUITE_P(Rows, SyncBadInput, ::testing::ValuesIn(kBadInput),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
