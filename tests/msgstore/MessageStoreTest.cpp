// Opening, walking, reading and closing the message store through its exported functions, over
// volumes written by the real `quillet phone`.

#include "PhoneStoreFixture.h"

#include "platform/FixedText.h"
#include "volume/EdbVolumeFile.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using Traces = std::vector<std::u16string>;

const Traces kStartTraces = {u"StartDB Start",     u"DB Structure Defined", u"Exist DB Mounted",
                             u"DB Session Opened", u"DB Opened",            u"StartDB End"};

StoredMessage sentinelMessage()
{
    StoredMessage message{};
    copyText(message.messageTime, u"untouched");
    copyText(message.sender, u"untouched");
    copyText(message.body, u"untouched");
    message.extraNumber = 77;
    copyText(message.extraText, u"untouched");
    return message;
}

void expectUntouched(const StoredMessage& message)
{
    EXPECT_EQ(textOf(message.messageTime), u"untouched");
    EXPECT_EQ(textOf(message.sender), u"untouched");
    EXPECT_EQ(textOf(message.body), u"untouched");
    EXPECT_EQ(message.extraNumber, 77);
    EXPECT_EQ(textOf(message.extraText), u"untouched");
}

TEST_F(PhoneStoreTest, StartDBOpensAnExistingVolumeWithTheTracesOfEachStep)
{
    createVolume();
    EXPECT_EQ(StartDB(nullptr, devicePath()), 1);
    EXPECT_EQ(traces.lines(), kStartTraces);
}

TEST_F(PhoneStoreTest, StartDBFailsWithTheStepAndErrorCodeInTheTrace)
{
    struct Case {
        const char* name;
        void (*prepare)(const std::string& volumeFile);
        std::u16string lastTrace;
    };
    const Case cases[] = {
        {"missing volume", [](const std::string&) {},
         u"ERROR: could not create: \\My Storage\\MMS\\mms.edb exist volume (2)"},
        {"a text file", [](const std::string& file) { std::ofstream(file) << "not a volume\n"; },
         u"ERROR: could not create: \\My Storage\\MMS\\mms.edb exist volume (124)"},
        {"a folder", [](const std::string& file) { std::filesystem::create_directory(file); },
         u"ERROR: could not create: \\My Storage\\MMS\\mms.edb exist volume (124)"},
        {"a volume without the inbox",
         [](const std::string& file) {
             int error = 0;
             const std::u16string_view databases[] = {u"\\SENT_MSG"};
             ASSERT_TRUE(createVolumeFile(file, databases, {}, error));
         },
         u"ERROR: could not open the database!: 2\n"},
    };
    std::filesystem::create_directories(std::filesystem::path(volumeFile).parent_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(volumeFile);
        c.prepare(volumeFile);
        traces.clear();
        EXPECT_EQ(StartDB(nullptr, devicePath()), 0);
        const Traces lines = traces.lines();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines.front(), u"StartDB Start");
        EXPECT_EQ(lines.back(), c.lastTrace);
        // Nothing can be read from a store that did not open.
        StoredMessage message = sentinelMessage();
        EXPECT_EQ(ReadRecord(&message), 0);
        expectUntouched(message);
    }
}

TEST_F(PhoneStoreTest, WalkGivesEveryMessageNewestDeliveredFirstThenZero)
{
    createVolume();
    // Delivered in this order; the last one carries the oldest receive time, yet comes first.
    deliver("15881788", "first", "2010/03/01 09:00:00");
    deliver("15884000", "second", "2010/03/02 13:05:24");
    deliver("15447200", "third", "2009/12/31 23:59:59");

    ASSERT_EQ(StartDB(nullptr, devicePath()), 1);
    EXPECT_EQ(OpenRecordSet(), 1);
    struct Expected {
        std::u16string time, sender, body;
    };
    const Expected expected[] = {{u"2009/12/31 23:59:59", u"15447200", u"third"},
                                 {u"2010/03/02 13:05:24", u"15884000", u"second"},
                                 {u"2010/03/01 09:00:00", u"15881788", u"first"}};
    for (const Expected& e : expected) {
        StoredMessage message = sentinelMessage();
        ASSERT_EQ(ReadRecord(&message), 1);
        EXPECT_EQ(textOf(message.messageTime), e.time);
        EXPECT_EQ(textOf(message.sender), e.sender);
        EXPECT_EQ(textOf(message.body), e.body);
        EXPECT_EQ(message.extraNumber, 1);
        EXPECT_EQ(textOf(message.extraText), u"SMS");
    }
    StoredMessage afterEnd = sentinelMessage();
    EXPECT_EQ(ReadRecord(&afterEnd), 0);
    expectUntouched(afterEnd);
    EXPECT_EQ(CloseRecordSet(), 1);

    // Seeking again starts over.
    EXPECT_EQ(OpenRecordSet(), 1);
    StoredMessage again{};
    ASSERT_EQ(ReadRecord(&again), 1);
    EXPECT_EQ(textOf(again.body), u"third");
}

TEST_F(PhoneStoreTest, TextsAreCutToTheirFields)
{
    createVolume();
    // Hangul: every syllable is one UTF-16 unit, four bytes short of its UTF-8 form.
    std::string body;
    for (int i = 0; i < 250; ++i)
        body += i % 2 ? "가" : "a";
    const std::string sender(40, '7');
    deliver(sender, body, "2010/03/02 13:05:24");

    ASSERT_EQ(StartDB(nullptr, devicePath()), 1);
    ASSERT_EQ(OpenRecordSet(), 1);
    StoredMessage message{};
    ASSERT_EQ(ReadRecord(&message), 1);
    EXPECT_EQ(textOf(message.body), toUtf16(body).substr(0, 199));
    EXPECT_EQ(textOf(message.sender), toUtf16(sender).substr(0, 29));
}

TEST_F(PhoneStoreTest, EmptyStoreCannotBeSeekedAndReadsNothing)
{
    createVolume();
    ASSERT_EQ(StartDB(nullptr, devicePath()), 1);
    traces.clear();
    EXPECT_EQ(OpenRecordSet(), 0);
    EXPECT_EQ(traces.lines(), Traces{u"ERROR: Couldn't seek to beginning of DB! : 61"});
    StoredMessage message = sentinelMessage();
    EXPECT_EQ(ReadRecord(&message), 0);
    expectUntouched(message);
}

TEST_F(PhoneStoreTest, StopDBClosesSessionAndDatabaseAndAlwaysGivesZero)
{
    createVolume();
    deliver("15881788", "one", "2010/03/02 13:05:24");
    ASSERT_EQ(StartDB(nullptr, devicePath()), 1);
    traces.clear();
    EXPECT_EQ(StopDB(), 0);
    EXPECT_EQ(traces.lines(), (Traces{u"StopDB Start", u"DB Session Closed", u"DB Closed"}));

    // Closed: nothing to seek, read or close any more.
    traces.clear();
    EXPECT_EQ(OpenRecordSet(), 0);
    StoredMessage message = sentinelMessage();
    EXPECT_EQ(ReadRecord(&message), 0);
    expectUntouched(message);
    EXPECT_EQ(CloseRecordSet(), 1);
    EXPECT_EQ(StopDB(), 0);
    EXPECT_EQ(traces.lines(), (Traces{u"ERROR: Couldn't seek to beginning of DB! : 9", u"StopDB Start",
                                      u"Could not DB Session Closed"}));

    // The volume stays mounted and a new StartDB opens it again.
    EXPECT_EQ(StartDB(nullptr, devicePath()), 1);
    EXPECT_EQ(OpenRecordSet(), 1);
}

TEST_F(PhoneStoreTest, AsyncReadRecordHandsEachMessageToTheCallbackOnce)
{
    createVolume();
    deliver("15881788", "older", "2010/03/01 10:00:00");
    deliver("15884000", "newer", "2010/03/02 13:05:24");
    ASSERT_EQ(StartDB(nullptr, devicePath()), 1);
    ASSERT_EQ(OpenRecordSet(), 1);

    static std::vector<std::u16string> received;
    received.clear();
    const StoredMessageCallback keep = [](StoredMessage message) {
        received.push_back(std::u16string(textOf(message.messageTime)) + u" " + std::u16string(textOf(message.body)));
    };
    EXPECT_EQ(AsyncReadRecord(keep), 1);
    EXPECT_EQ(AsyncReadRecord(keep), 1);
    EXPECT_EQ(AsyncReadRecord(keep), 0);
    EXPECT_EQ(received, (std::vector<std::u16string>{u"2010/03/02 13:05:24 newer", u"2010/03/01 10:00:00 older"}));
    EXPECT_EQ(AsyncReadRecord(nullptr), 0);
}

TEST_F(PhoneStoreTest, CloseRecordSetGivesOneWhateverTheState)
{
    EXPECT_EQ(CloseRecordSet(), 1); // never started
    createVolume();
    ASSERT_EQ(StartDB(nullptr, devicePath()), 1);
    EXPECT_EQ(CloseRecordSet(), 1);
    EXPECT_EQ(CloseRecordSet(), 1);
}

TEST_F(PhoneStoreTest, ASecondStartDBReplacesTheFirstOpening)
{
    createVolume();
    deliver("15881788", "one", "2010/03/02 13:05:24");
    ASSERT_EQ(StartDB(nullptr, devicePath()), 1);
    ASSERT_EQ(StartDB(nullptr, devicePath()), 1);
    EXPECT_EQ(OpenRecordSet(), 1);
    traces.clear();
    EXPECT_EQ(StopDB(), 0);
    EXPECT_EQ(traces.lines(), (Traces{u"StopDB Start", u"DB Session Closed", u"DB Closed"}));
}

TEST(DeviceTable, KnowsTheTwoPhoneModelsAndNothingElse)
{
    ASSERT_NE(deviceModelAt(0), nullptr);
    EXPECT_EQ(textOf(deviceModelAt(0)->modelName), u"T*OMNIA");
    EXPECT_EQ(textOf(deviceModelAt(0)->volumePath), u"\\Mits Store\\MMS\\mms.edb");
    ASSERT_NE(deviceModelAt(1), nullptr);
    EXPECT_EQ(textOf(deviceModelAt(1)->modelName), u"T*OMNIA II");
    EXPECT_EQ(textOf(deviceModelAt(1)->volumePath), u"\\My Storage\\MMS\\mms.edb");
    EXPECT_EQ(deviceModelAt(-1), nullptr);
    EXPECT_EQ(deviceModelAt(2), nullptr);
}

} // namespace
