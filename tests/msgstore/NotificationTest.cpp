// New messages announced to a window: delivered by another process (the real `quillet phone`),
// read on this thread through the notification descriptor, handled as the watcher handles them.

#include "PhoneStoreFixture.h"
#include "TraceCapture.h"

#include "platform/FixedText.h"

#include <chrono>
#include <set>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using msgstore_test::PostedMessages;

int g_window; // any address serves as a window
WindowHandle window() { return &g_window; }

// Six messages go in and five announcements are expected. The one stored before StartDB stays
// silent, and the two single deliveries and the three lines of the JSONL run count one each.
TEST_F(PhoneStoreTest, EveryMessageDeliveredAfterStartDBIsAnnouncedOnceAsCreated)
{
    createVolume();
    deliver("15881788", "before the start", "2010/03/01 09:00:00");
    PostedMessages posted;
    ASSERT_EQ(StartDB(window(), devicePath()), 1);

    deliver("15881788", "one", "2010/03/02 13:05:24");
    deliver("15884000", "two", "2010/03/02 13:06:00");
    // One process stores three messages here, so the announcements must follow the records and not
    // the runs: 1 + 1 + 3 = 5.
    const ProgramRun many = msgstore_test::phone(
        {"deliver", volumeFile, "--jsonl"},
        "{\"sender\":\"1\",\"body\":\"three\"}\n{\"sender\":\"2\",\"body\":\"four\"}\n{\"sender\":\"3\",\"body\":\"five\"}\n");
    ASSERT_EQ(many.exitStatus, 0) << many.err;

    msgstore_test::pumpNotifications(posted, 5);
    // Waiting for five would not show a sixth. The extra 300 ms give a duplicate time to arrive
    // before the count is checked.
    msgstore_test::drainNotifications(300ms);
    ASSERT_EQ(posted.messages().size(), 5u);
    // Starting from 0 also demands that the first record id is above 0. The strict comparison
    // below then fails on a repeated record as well as on one out of order.
    EdbRecordId previous = 0;
    for (const msgstore_test::PostedMessage& message : posted.messages()) {
        EXPECT_EQ(message.window, window());
        EXPECT_EQ(message.message, 1021u);
        // Fatal on purpose: the lines below read through this pointer.
        ASSERT_NE(message.notification, nullptr);
        EXPECT_EQ(message.notification->size, sizeof(EdbNotification));
        EXPECT_EQ(message.notification->type, 1025u);
        EXPECT_GT(message.notification->record, previous); // each record once, in order
        previous = message.notification->record;
    }
}

TEST_F(PhoneStoreTest, DeliveriesRacingEachOtherAndTheReaderAreEachAnnouncedOnce)
{
    createVolume();
    PostedMessages posted;
    ASSERT_EQ(StartDB(window(), devicePath()), 1);

    // Four phones deliver at once while this thread dispatches, so that reads meet commits.
    constexpr int kWriters = 4, kEach = 10;
    // All four writers send these same ten lines, so the bodies cannot tell the messages apart.
    // The check at the end goes by record id.
    std::string lines;
    for (int i = 0; i < kEach; ++i)
        lines += "{\"sender\":\"15881788\",\"body\":\"message " + std::to_string(i) + "\"}\n";
    // With "sh -c" the arguments after the script become $0, $1 and $2: here the tool, the lines
    // and the volume. Each pipeline ends in "&", so the four run side by side, and "wait" keeps
    // the shell alive until they are done.
    std::string script;
    for (int w = 0; w < kWriters; ++w)
        script += "printf '%s' \"$1\" | \"$0\" phone deliver \"$2\" --jsonl & ";
    script += "wait";
    // The run blocks until the shell ends, so it needs its own thread while this one dispatches.
    // The lambda holds references to locals of the test, which is why join comes before they go
    // out of scope.
    std::thread writers([&] {
        const ProgramRun run = runProgram("/bin/sh", {"-c", script, QUILLET_TOOL, lines, volumeFile});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
    });
    msgstore_test::pumpNotifications(posted, kWriters * kEach);
    writers.join();
    msgstore_test::drainNotifications(300ms);

    ASSERT_EQ(posted.messages().size(), std::size_t{kWriters * kEach});
    // A count of 40 could still hide one message announced twice and another missed. Forty
    // different ids rule that out. Order is not checked, since the writers race.
    std::set<EdbRecordId> records;
    for (const msgstore_test::PostedMessage& message : posted.messages())
        records.insert(message.notification->record);
    EXPECT_EQ(records.size(), std::size_t{kWriters * kEach});
}

TEST_F(PhoneStoreTest, TheWatcherReadsTheNewMessageAndReleasesTheNotification)
{
    createVolume();
    deliver("15881788", "old", "2010/03/01 09:00:00");
    PostedMessages posted;
    ASSERT_EQ(StartDB(window(), devicePath()), 1);
    deliver("15884000", "[승인취소]1,000원 하나BC", "2010/03/02 13:05:24");
    msgstore_test::pumpNotifications(posted, 1);
    std::vector<msgstore_test::PostedMessage> messages = posted.take();
    ASSERT_EQ(messages.size(), 1u);

    ASSERT_EQ(GetNotificationType(messages[0].notification), 1025);
    // The calls follow the order of a real reader: take the notification, open the walk, read,
    // close, release. The volume also holds "old", so the first read must give the newest message.
    ASSERT_EQ(OpenRecordSet(), 1);
    StoredMessage message{};
    ASSERT_EQ(ReadRecord(&message), 1);
    EXPECT_EQ(textOf(message.messageTime), u"2010/03/02 13:05:24");
    EXPECT_EQ(textOf(message.sender), u"15884000");
    EXPECT_EQ(textOf(message.body), u"[승인취소]1,000원 하나BC");
    EXPECT_EQ(CloseRecordSet(), 1);
    EXPECT_EQ(FreeNotification(), 1);
    // Released: the platform takes it back no second time.
    EXPECT_EQ(FreeNotification(), 0);
}

// OpenNotifiedRecord is tested against the case where a walk from the newest message would go
// wrong: with three waiting, such a walk would read "third" every time.
TEST_F(PhoneStoreTest, EachNotificationReadsTheMessageItAnnouncesEvenWhenNewerOnesWait)
{
    createVolume();
    PostedMessages posted;
    ASSERT_EQ(StartDB(window(), devicePath()), 1);
    deliver("15881788", "first", "2010/03/02 13:05:24");
    deliver("15881788", "second", "2010/03/02 13:05:25");
    deliver("15881788", "third", "2010/03/02 13:05:26");
    msgstore_test::pumpNotifications(posted, 3);

    std::vector<std::u16string> bodies;
    for (const msgstore_test::PostedMessage& posting : posted.take()) {
        // This call must come first: it makes the notification the held one, and
        // OpenNotifiedRecord takes its record from there. No CloseRecordSet stands between the
        // rounds, and the next open must still succeed.
        ASSERT_EQ(GetNotificationType(posting.notification), 1025);
        ASSERT_EQ(OpenNotifiedRecord(), 1);
        StoredMessage message{};
        ASSERT_EQ(ReadRecord(&message), 1);
        bodies.emplace_back(textOf(message.body));
        // The walk holds the announced message alone.
        EXPECT_EQ(ReadRecord(&message), 0);
        EXPECT_EQ(FreeNotification(), 1);
    }
    EXPECT_EQ(bodies, (std::vector<std::u16string>{u"first", u"second", u"third"}));

    // The last round released its notification, so nothing is held and there is no record to seek.
    // This local hides the fixture's member of the same name.
    TraceCapture traces;
    EXPECT_EQ(OpenNotifiedRecord(), 0);
    EXPECT_TRUE(traces.contains(u"ERROR: Couldn't seek to the notified record! : 22"));
}

TEST_F(PhoneStoreTest, NoWindowOrAStoppedStoreMeansNoNotifications)
{
    createVolume();
    PostedMessages posted;
    // A null window is no error: the store opens and returns 1, it just posts nothing.
    ASSERT_EQ(StartDB(nullptr, devicePath()), 1);
    deliver("15881788", "unannounced", "2010/03/02 13:05:24");
    msgstore_test::drainNotifications(300ms);
    EXPECT_TRUE(posted.messages().empty());

    // The second half starts again with a window while the store is still open, then stops it. The
    // list must stay empty for both messages, so the restart may not announce the earlier one late
    // either.
    ASSERT_EQ(StartDB(window(), devicePath()), 1);
    StopDB();
    deliver("15881788", "after the stop", "2010/03/02 13:05:25");
    msgstore_test::drainNotifications(300ms);
    EXPECT_TRUE(posted.messages().empty());
}

TEST_F(PhoneStoreTest, StartingTwiceWithAWindowStillAnnouncesEachMessageOnce)
{
    createVolume();
    PostedMessages posted;
    ASSERT_EQ(StartDB(window(), devicePath()), 1);
    // A registration left over from the first start would post the message a second time. The
    // drain below gives such a copy time to arrive.
    ASSERT_EQ(StartDB(window(), devicePath()), 1);
    deliver("15881788", "once", "2010/03/02 13:05:24");
    msgstore_test::pumpNotifications(posted, 1);
    msgstore_test::drainNotifications(300ms);
    EXPECT_EQ(posted.messages().size(), 1u);
}

TEST_F(PhoneStoreTest, ASecondNotificationReleasesTheFirst)
{
    createVolume();
    PostedMessages posted;
    ASSERT_EQ(StartDB(window(), devicePath()), 1);
    deliver("15881788", "one", "2010/03/02 13:05:24");
    deliver("15881788", "two", "2010/03/02 13:05:25");
    msgstore_test::pumpNotifications(posted, 2);
    std::vector<msgstore_test::PostedMessage> messages = posted.take();
    ASSERT_EQ(messages.size(), 2u);

    // The module holds one notification at a time. Taking messages[1] releases messages[0], while
    // passing the held one again must not release it, or the FreeNotification below would return
    // 0.
    EXPECT_EQ(GetNotificationType(messages[0].notification), 1025);
    EXPECT_EQ(GetNotificationType(messages[1].notification), 1025);
    EXPECT_EQ(GetNotificationType(messages[1].notification), 1025); // the same again stays held
    // The first is gone already: the platform refuses to release it again.
    const EdbNotifyRequest request{sizeof(EdbNotifyRequest), window(), kEdbNotifyExtended, 0};
    EXPECT_FALSE(edbFreeNotification(&request, messages[0].notification));
    EXPECT_EQ(FreeNotification(), 1);
    EXPECT_EQ(FreeNotification(), 0);
    // A null notification gives type 0, not a crash.
    EXPECT_EQ(GetNotificationType(nullptr), 0);
}

} // namespace
