// Records the phone would never write, put into a volume with plain SQL: the module reads what is
// there by position and type, and empty texts and zeros for the rest, never past anything.

#include "PhoneStoreFixture.h"

#include "platform/FixedText.h"
#include "volume/PhoneInbox.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

struct RawProperty {
    int position;
    int id;
    int type;
    std::string valueSql; // an SQL expression: 'text', 123, X'41', NULL, ...
};

struct Case {
    const char* name;
    std::vector<RawProperty> properties;
    std::u16string time, sender, body;
    int extraNumber;
    std::u16string extraText;
};

// The file time of 2010/03/02 13:05:24.
const std::string kFileTime = "129120087240000000";

void writeRecord(const std::string& volumeFile, const std::vector<RawProperty>& properties)
{
    // edb_property has no rowid, so last_insert_rowid() keeps naming the record for every property.
    std::string sql = "BEGIN; INSERT INTO edb_record (database_id) "
                      "SELECT id FROM edb_database WHERE name = '\\RECV_MSG';";
    for (const RawProperty& p : properties) {
        sql += "INSERT INTO edb_property (record_id, position, prop_id, type, value) VALUES (last_insert_rowid(), " +
               std::to_string(p.position) + ", " + std::to_string(p.id) + ", " + std::to_string(p.type) + ", " +
               p.valueSql + ");";
    }
    sql += "COMMIT;";
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(volumeFile.c_str(), &connection), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(connection);
}

TEST_F(PhoneStoreTest, MalformedRecordsReadAsEmptyTextsAndZeros)
{
    const Case cases[] = {
        {"no properties at all", {}, u"", u"", u"", 0, u""},
        {"five properties of the right types",
         {{1, 1, kEdbUInt32, "0"}, {2, 2, kEdbUInt32, "0"}, {3, 3, kEdbFileTime, kFileTime},
          {4, 4, kEdbText, "'15881788'"}, {5, 5, kEdbText, "'body'"}},
         u"2010/03/02 13:05:24", u"15881788", u"body", 0, u""},
        {"another type at every position read",
         {{1, 1, kEdbUInt32, "0"}, {2, 2, kEdbUInt32, "0"}, {3, 3, kEdbText, "'2010/03/02 13:05:24'"},
          {4, 4, kEdbInt32, "15881788"}, {5, 5, kEdbBlob, "X'41424344'"}, {6, 6, kEdbText, "'1'"},
          {7, 7, kEdbText, "'5'"}, {8, 8, kEdbFileTime, kFileTime}},
         u"", u"", u"", 0, u""},
        {"a type code nobody knows",
         {{1, 1, 0, "0"}, {2, 2, 0, "0"}, {3, 3, 999, kFileTime}, {4, 4, 999, "'x'"}},
         u"", u"", u"", 0, u""},
        {"a file time that cannot be converted", {{1, 1, 0, "0"}, {2, 2, 0, "0"}, {3, 3, kEdbFileTime, "-1"}},
         u"", u"", u"", 0, u""},
        {"properties stored last to first",
         {{8, 8, kEdbText, "'extra'"}, {7, 7, kEdbInt16, "-5"}, {6, 6, kEdbText, "'1'"}, {5, 5, kEdbText, "'body'"},
          {4, 4, kEdbText, "'sender'"}, {3, 3, kEdbFileTime, kFileTime}, {2, 2, kEdbUInt32, "0"},
          {1, 1, kEdbUInt32, "0"}},
         u"2010/03/02 13:05:24", u"sender", u"body", -5, u"extra"},
        {"texts that are NULL or a number",
         {{1, 1, 0, "0"}, {2, 2, 0, "0"}, {3, 3, kEdbFileTime, kFileTime}, {4, 4, kEdbText, "15881788"},
          {5, 5, kEdbText, "NULL"}},
         u"2010/03/02 13:05:24", u"15881788", u"", 0, u""},
        {"a text of 100000 characters",
         {{1, 1, 0, "0"}, {2, 2, 0, "0"}, {3, 3, 0, "0"}, {4, 4, 0, "0"},
          {5, 5, kEdbText, "printf('%.*c', 100000, 'x')"}},
         u"", u"", std::u16string(199, u'x'), 0, u""},
        {"an odd-sized blob before a text",
         {{1, 1, kEdbBlob, "X'010203'"}, {2, 2, 0, "0"}, {3, 3, 0, "0"}, {4, 4, kEdbText, "'after the blob'"}},
         u"", u"after the blob", u"", 0, u""},
    };
    std::filesystem::create_directories(std::filesystem::path(volumeFile).parent_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(volumeFile);
        int error = 0;
        ASSERT_TRUE(createInboxVolume(volumeFile, error));
        writeRecord(volumeFile, c.properties);

        ASSERT_EQ(StartDB(nullptr, devicePath()), 1);
        ASSERT_EQ(OpenRecordSet(), 1);
        StoredMessage message{};
        copyText(message.body, u"left over");
        message.extraNumber = 99;
        ASSERT_EQ(ReadRecord(&message), 1);
        EXPECT_EQ(textOf(message.messageTime), c.time);
        EXPECT_EQ(textOf(message.sender), c.sender);
        EXPECT_EQ(textOf(message.body), c.body);
        EXPECT_EQ(message.extraNumber, c.extraNumber);
        EXPECT_EQ(textOf(message.extraText), c.extraText);
        EXPECT_EQ(ReadRecord(&message), 0);
        StopDB();
    }
}

TEST_F(PhoneStoreTest, RecordsWrittenWithoutTheSortKeyComeAfterTheOthers)
{
    int error = 0;
    std::filesystem::create_directories(std::filesystem::path(volumeFile).parent_path());
    ASSERT_TRUE(createInboxVolume(volumeFile, error));
    writeRecord(volumeFile, {{1, 1, 0, "0"}, {2, 2, 0, "0"}, {3, 3, 0, "0"}, {4, 4, kEdbText, "'no key'"}});
    deliver("15881788", "keyed", "2010/03/02 13:05:24");

    ASSERT_EQ(StartDB(nullptr, devicePath()), 1);
    ASSERT_EQ(OpenRecordSet(), 1);
    StoredMessage message{};
    ASSERT_EQ(ReadRecord(&message), 1);
    EXPECT_EQ(textOf(message.body), u"keyed");
    ASSERT_EQ(ReadRecord(&message), 1);
    EXPECT_EQ(textOf(message.sender), u"no key");
    EXPECT_EQ(ReadRecord(&message), 0);
}

} // namespace

namespace {

// Another writer may store any 64-bit record identifier; reads and notifications name records by
// 32 bits, where 4294967296 would read as 0, "no record", and end the walk before the others.
TEST_F(PhoneStoreTest, ARecordPastThirtyTwoBitIdentifiersIsLeftOutOfTheWalkAndNotWrittenAfter)
{
    std::filesystem::create_directories(std::filesystem::path(volumeFile).parent_path());
    createVolume();
    deliver("15881788", "before", "2010/03/02 13:05:24");
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(volumeFile.c_str(), &connection), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(connection,
                           "INSERT INTO edb_record (id, database_id) SELECT 4294967296, id FROM edb_database;"
                           "INSERT INTO edb_property VALUES (4294967296, 6, 6, 31, '99999999999999999999')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(connection);

    ASSERT_EQ(StartDB(nullptr, devicePath()), 1);
    ASSERT_EQ(OpenRecordSet(), 1);
    StoredMessage message{};
    ASSERT_EQ(ReadRecord(&message), 1);
    EXPECT_EQ(textOf(message.body), u"before");
    EXPECT_EQ(ReadRecord(&message), 0);

    // The next identifier would be past 32 bits too: the phone's writer refuses it.
    const ProgramRun run = msgstore_test::phone(
        {"deliver", volumeFile, "--sender", "15881788", "--body", "after", "--time", "2010/03/02 13:06:00"});
    EXPECT_NE(run.exitStatus, 0);
    ASSERT_EQ(OpenRecordSet(), 1);
    ASSERT_EQ(ReadRecord(&message), 1);
    EXPECT_EQ(textOf(message.body), u"before");
    EXPECT_EQ(ReadRecord(&message), 0);
}

} // namespace
