// The embedded-database stand-in: mounting, handles, the walk in sort order and the read buffer,
// over volumes written by the phone-side code in fresh folders.

#include "ScratchFolder.h"
#include "platform/DevicePath.h"
#include "platform/TextConvert.h"
#include "volume/EdbVolumeFile.h"
#include "volume/EmbeddedDatabase.h"
#include "volume/InboxBatch.h"
#include "volume/PhoneInbox.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <vector>

namespace {

const EdbSortKey kNewestFirst{edbPropertyKey(6, kEdbText), kEdbSortDescending};

class EmbeddedDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override { setDeviceRoot(toUtf16(folder.path().string())); }
    void TearDown() override
    {
        for (EdbHandle handle : opened)
            edbCloseHandle(handle);
        setDeviceRoot({});
    }

    // A volume at <root>/name holding the inbox with one message per body, delivered in order.
    void makeInbox(const std::string& name, const std::vector<std::u16string>& bodies)
    {
        int error = 0;
        ASSERT_TRUE(createInboxVolume(folder.file(name), error)) << error;
        InboxWriter inbox;
        ASSERT_TRUE(inbox.open(folder.file(name), error));
        for (const std::u16string& body : bodies)
            ASSERT_NE(inbox.deliver(IncomingSms{u"15881788", body, 0}), 0u);
    }

    EdbHandle openInbox(const std::u16string& devicePath, const EdbSortKey* sortKey = &kNewestFirst,
                        std::uint32_t flags = kEdbAutoAdvance)
    {
        EdbVolumeId volume = 0;
        EXPECT_TRUE(edbMountVolume(devicePath, &volume));
        const EdbHandle session = edbCreateSession(volume);
        EXPECT_NE(session, kEdbInvalidHandle);
        opened.push_back(session);
        const EdbHandle database = edbOpenDatabase(session, kInboxDatabaseName, sortKey, flags, nullptr);
        EXPECT_NE(database, kEdbInvalidHandle);
        opened.push_back(database);
        return database;
    }

    // The body (fifth property) of every record left in the walk.
    static std::vector<std::u16string> readBodies(EdbHandle database, std::size_t atMost = 100)
    {
        std::vector<std::u16string> bodies;
        EdbProperty* properties = nullptr;
        std::uint16_t count = 0;
        while (bodies.size() < atMost && edbReadRecord(database, &properties, &count) != 0) {
            bodies.emplace_back(count >= 5 && properties[4].type == kEdbText ? properties[4].value.text : u"?");
            edbFreeBuffer(properties);
        }
        return bodies;
    }

    ScratchFolder folder;
    std::vector<EdbHandle> opened;
};

TEST_F(EmbeddedDatabaseTest, MountOpensExistingVolumesOnlyAndNeverCreatesOne)
{
    std::ofstream(folder.file("text.edb")) << "hello\n";
    std::filesystem::create_directory(folder.file("folder.edb"));
    std::ofstream(folder.file("empty.edb"));
    sqlite3* foreign = nullptr;
    sqlite3_open(folder.file("foreign.edb").c_str(), &foreign);
    sqlite3_exec(foreign, "CREATE TABLE t (x)", nullptr, nullptr, nullptr);
    sqlite3_close(foreign);

    struct Case {
        std::u16string devicePath;
        int error;
    };
    const Case cases[] = {{u"\\missing.edb", ENOENT},
                          {u"\\nowhere\\mms.edb", ENOENT},
                          {u"\\text.edb", kEdbErrorNotAVolume},
                          {u"\\folder.edb", kEdbErrorNotAVolume},
                          {u"\\empty.edb", kEdbErrorNotAVolume},
                          {u"\\foreign.edb", kEdbErrorNotAVolume}};
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.devicePath));
        EdbVolumeId volume = 77;
        EXPECT_FALSE(edbMountVolume(c.devicePath, &volume));
        EXPECT_EQ(edbLastError(), c.error);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file("missing.edb")));
    EXPECT_EQ(std::filesystem::file_size(folder.file("empty.edb")), 0u);
}

TEST_F(EmbeddedDatabaseTest, AVolumeKeepsOneIdentifierHoweverItIsNamed)
{
    makeInbox("a.edb", {});
    makeInbox("b.edb", {});
    EdbVolumeId first = 0, again = 0, other = 0;
    ASSERT_TRUE(edbMountVolume(u"\\a.edb", &first));
    ASSERT_TRUE(edbMountVolume(u"a.edb", &again));
    ASSERT_TRUE(edbMountVolume(u"\\b.edb", &other));
    EXPECT_NE(first, 0u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST_F(EmbeddedDatabaseTest, HandlesAreRefusedOnceClosedOrWhenNeverOpened)
{
    makeInbox("mms.edb", {u"one"});
    EdbVolumeId volume = 0;
    ASSERT_TRUE(edbMountVolume(u"\\mms.edb", &volume));

    EXPECT_EQ(edbCreateSession(0), kEdbInvalidHandle);
    EXPECT_EQ(edbLastError(), EINVAL);
    EXPECT_EQ(edbCreateSession(volume + 1000), kEdbInvalidHandle);

    const EdbHandle session = edbCreateSession(volume);
    ASSERT_NE(session, kEdbInvalidHandle);
    EXPECT_EQ(edbOpenDatabase(session, u"\\SENT_MSG", &kNewestFirst, kEdbAutoAdvance, nullptr), kEdbInvalidHandle);
    EXPECT_EQ(edbLastError(), ENOENT);
    EXPECT_EQ(edbOpenDatabase(session, kInboxDatabaseName, &kNewestFirst, 0x80, nullptr), kEdbInvalidHandle);
    EXPECT_EQ(edbLastError(), EINVAL);
    const EdbHandle database = edbOpenDatabase(session, kInboxDatabaseName, &kNewestFirst, kEdbAutoAdvance, nullptr);
    ASSERT_NE(database, kEdbInvalidHandle);
    EXPECT_EQ(edbSeekToBeginning(session), 0u); // a session is no database
    EXPECT_EQ(edbLastError(), EBADF);

    // The database outlives its session's handle.
    EXPECT_TRUE(edbCloseHandle(session));
    EXPECT_EQ(readBodies(database), std::vector<std::u16string>{u"one"});
    EXPECT_FALSE(edbCloseHandle(session));
    EXPECT_EQ(edbLastError(), EBADF);
    EXPECT_EQ(edbOpenDatabase(session, kInboxDatabaseName, nullptr, 0, nullptr), kEdbInvalidHandle);
    EXPECT_TRUE(edbCloseHandle(database));
    EXPECT_FALSE(edbCloseHandle(database));
    EXPECT_FALSE(edbCloseHandle(kEdbInvalidHandle));

    EdbProperty* properties = reinterpret_cast<EdbProperty*>(1);
    std::uint16_t count = 9;
    EXPECT_EQ(edbReadRecord(database, &properties, &count), 0u);
    EXPECT_EQ(edbLastError(), EBADF);
    EXPECT_EQ(properties, nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(EmbeddedDatabaseTest, TheWalkFollowsTheSortOrderAndAutoAdvance)
{
    makeInbox("mms.edb", {u"first", u"second", u"third"});
    const EdbSortKey oldestFirst{edbPropertyKey(6, kEdbText), 0};
    // A key of the wrong type matches no property: every record sorts as missing it, newest first.
    const EdbSortKey wrongType{edbPropertyKey(6, kEdbInt32), kEdbSortDescending};
    struct Case {
        const char* name;
        const EdbSortKey* sortKey;
        std::vector<std::u16string> bodies;
    };
    const Case cases[] = {{"newest first", &kNewestFirst, {u"third", u"second", u"first"}},
                          {"oldest first", &oldestFirst, {u"first", u"second", u"third"}},
                          {"creation order", nullptr, {u"first", u"second", u"third"}},
                          {"key of another type", &wrongType, {u"third", u"second", u"first"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EdbHandle database = openInbox(u"\\mms.edb", c.sortKey);
        EXPECT_EQ(readBodies(database), c.bodies); // at the beginning once opened
        EXPECT_NE(edbSeekToBeginning(database), 0u);
        EXPECT_EQ(readBodies(database), c.bodies);
        EXPECT_EQ(edbLastError(), ENODATA);
    }

    // Without auto-advance every read gives the same record.
    const EdbHandle standing = openInbox(u"\\mms.edb", &kNewestFirst, 0);
    EXPECT_EQ(readBodies(standing, 3), (std::vector<std::u16string>{u"third", u"third", u"third"}));
}

// The volume keeps an index only of the keys it was made to sort by; any other key is sorted when
// asked for, and a volume made with the former index of every key walks the same.
TEST_F(EmbeddedDatabaseTest, KeysWithoutAnIndexAndVolumesOfTheFormerIndexWalkInOrder)
{
    makeInbox("mms.edb", {u"banana", u"cherry", u"apple"});
    const EdbSortKey byText{edbPropertyKey(5, kEdbText), 0};
    EXPECT_EQ(readBodies(openInbox(u"\\mms.edb", &byText)),
              (std::vector<std::u16string>{u"apple", u"banana", u"cherry"}));

    makeInbox("former.edb", {u"banana", u"cherry", u"apple"});
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(folder.file("former.edb").c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "DROP INDEX edb_property_sorted_6_31; DROP INDEX edb_property_sorted_3_64;"
                           "CREATE INDEX edb_property_by_key ON edb_property(prop_id, type, value, record_id)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    EXPECT_EQ(readBodies(openInbox(u"\\former.edb")), (std::vector<std::u16string>{u"apple", u"cherry", u"banana"}));
    EXPECT_EQ(readBodies(openInbox(u"\\former.edb", &byText)),
              (std::vector<std::u16string>{u"apple", u"banana", u"cherry"}));

    // A sync's opening replaces the former index.
    int error = 0;
    {
        InboxBatch batch;
        ASSERT_TRUE(batch.open(folder.file("former.edb"), error));
    }
    ASSERT_EQ(sqlite3_open(folder.file("former.edb").c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* indexes = nullptr;
    sqlite3_prepare_v2(raw, "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_schema WHERE type = 'index' "
                            "AND tbl_name = 'edb_property' ORDER BY name)", -1, &indexes, nullptr);
    ASSERT_EQ(sqlite3_step(indexes), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(indexes, 0)),
                 "edb_property_sorted_3_64 edb_property_sorted_6_31");
    sqlite3_finalize(indexes);
    sqlite3_close(raw);
    EXPECT_EQ(readBodies(openInbox(u"\\former.edb")), (std::vector<std::u16string>{u"apple", u"cherry", u"banana"}));
}

TEST_F(EmbeddedDatabaseTest, AWalkSeesTheRecordsAsTheyStoodAtTheSeek)
{
    makeInbox("mms.edb", {u"first", u"second", u"third"});
    const EdbHandle database = openInbox(u"\\mms.edb");
    ASSERT_NE(edbSeekToBeginning(database), 0u);

    int error = 0;
    InboxWriter inbox;
    ASSERT_TRUE(inbox.open(folder.file("mms.edb"), error));
    ASSERT_NE(inbox.deliver(IncomingSms{u"1", u"after the seek", 0}), 0u);
    sqlite3* raw = nullptr;
    sqlite3_open(folder.file("mms.edb").c_str(), &raw);
    ASSERT_EQ(sqlite3_exec(raw, "DELETE FROM edb_record WHERE id = 2", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);

    EXPECT_EQ(readBodies(database), (std::vector<std::u16string>{u"third", u"first"}));
    EXPECT_EQ(edbSeekToBeginning(database), 4u);
    EXPECT_EQ(readBodies(database), (std::vector<std::u16string>{u"after the seek", u"third", u"first"}));
}

TEST_F(EmbeddedDatabaseTest, ARecordReadsBackEveryTypeInStoredOrder)
{
    int error = 0;
    const std::u16string_view databases[] = {u"\\DB"};
    ASSERT_TRUE(createVolumeFile(folder.file("v.edb"), databases, {}, error));
    VolumeConnection volume = openVolumeFile(folder.file("v.edb"), error);
    ASSERT_TRUE(volume);
    const std::vector<EdbValue> values = {
        {10, kEdbInt16, std::int64_t{-2}},
        {11, kEdbUInt16, std::int64_t{65535}},
        {12, kEdbBlob, std::vector<std::uint8_t>{1, 2, 3}},
        {13, kEdbText, std::u16string(u"한글 😀")},
        {14, kEdbInt32, std::int64_t{-70000}},
        {15, kEdbUInt32, std::int64_t{4000000000}},
        {16, kEdbFileTime, std::int64_t{129'120'087'240'000'000}},
        {17, kEdbText, std::u16string()},
    };
    {
        VolumeWriteTransaction write(volume.get());
        const std::int64_t record = write.addRecord(findDatabase(volume.get(), u"\\DB"));
        ASSERT_TRUE(write.addProperties(record, values));
        ASSERT_TRUE(write.commit());
    }

    EdbVolumeId id = 0;
    ASSERT_TRUE(edbMountVolume(u"\\v.edb", &id));
    const EdbHandle session = edbCreateSession(id);
    opened.push_back(session);
    const EdbHandle database = edbOpenDatabase(session, u"\\DB", nullptr, kEdbAutoAdvance, nullptr);
    opened.push_back(database);
    EdbProperty* properties = nullptr;
    std::uint16_t count = 0;
    ASSERT_EQ(edbReadRecord(database, &properties, &count), 1u);
    ASSERT_EQ(count, values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(properties[i].id, values[i].id);
        EXPECT_EQ(properties[i].type, values[i].type);
    }
    EXPECT_EQ(properties[0].value.int16, -2);
    EXPECT_EQ(properties[1].value.uint16, 65535);
    ASSERT_EQ(properties[2].value.blob.size, 3u);
    EXPECT_EQ(std::vector<std::uint8_t>(properties[2].value.blob.data, properties[2].value.blob.data + 3),
              (std::vector<std::uint8_t>{1, 2, 3}));
    // After a blob of odd size the text still starts on a char16_t boundary.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(properties[3].value.text) % alignof(char16_t), 0u);
    EXPECT_EQ(std::u16string(properties[3].value.text), u"한글 😀");
    EXPECT_EQ(properties[4].value.int32, -70000);
    EXPECT_EQ(properties[5].value.uint32, 4000000000u);
    EXPECT_EQ(properties[6].value.fileTime, 129'120'087'240'000'000u);
    EXPECT_EQ(std::u16string(properties[7].value.text), u"");
    edbFreeBuffer(properties);
    EXPECT_EQ(edbReadRecord(database, &properties, &count), 0u);
}

TEST_F(EmbeddedDatabaseTest, VolumesAreNeverMadeOverAFile)
{
    std::ofstream(folder.file("taken.edb")) << "mine\n";
    int error = 0;
    EXPECT_FALSE(createInboxVolume(folder.file("taken.edb"), error));
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(std::filesystem::file_size(folder.file("taken.edb")), 5u);
    EXPECT_FALSE(createInboxVolume(folder.file("no/such/folder.edb"), error));
    EXPECT_EQ(error, ENOENT);
}

} // namespace
