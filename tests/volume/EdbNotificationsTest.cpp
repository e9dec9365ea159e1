// Notifications of the embedded-database stand-in: what a change in a watched database posts to the
// window, read through the notification descriptor on this thread.

#include "ExecuteSql.h"
#include "ScratchFolder.h"
#include "platform/DevicePath.h"
#include "platform/TextConvert.h"
#include "volume/EdbNotifications.h"
#include "volume/EmbeddedDatabase.h"
#include "volume/PhoneInbox.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <vector>

namespace {

struct Posted {
    WindowHandle window;
    std::uint32_t message;
    EdbNotification notification; // a copy: the original is released at once
};

class EdbNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setDeviceRoot(toUtf16(folder.path().string()));
        int error = 0;
        ASSERT_TRUE(createInboxVolume(folder.file("mms.edb"), error));
        ASSERT_TRUE(inbox.open(folder.file("mms.edb"), error));
        previousPoster = setWindowMessagePoster([this](WindowHandle window, std::uint32_t message, void* parameter) {
            auto* notification = static_cast<EdbNotification*>(parameter);
            posted.push_back({window, message, *notification});
            EXPECT_TRUE(edbFreeNotification(&request, notification));
            return true;
        });
    }
    void TearDown() override
    {
        for (EdbHandle handle : opened)
            edbCloseHandle(handle);
        setWindowMessagePoster(std::move(previousPoster));
        setDeviceRoot({});
    }

    EdbHandle openWatched(WindowHandle window, std::uint32_t param = 0)
    {
        EdbVolumeId volume = 0;
        EXPECT_TRUE(edbMountVolume(u"\\mms.edb", &volume));
        const EdbHandle session = edbCreateSession(volume);
        opened.push_back(session);
        const EdbNotifyRequest watch{sizeof(EdbNotifyRequest), window, kEdbNotifyExtended, param};
        const EdbHandle database = edbOpenDatabase(session, kInboxDatabaseName, nullptr, kEdbAutoAdvance, &watch);
        EXPECT_NE(database, kEdbInvalidHandle);
        opened.push_back(database);
        return database;
    }

    // What the program's event loop does: wait for the descriptor, then dispatch. The writes were
    // made before, so whatever they lead to is readable at once.
    void dispatchPending()
    {
        pollfd watched{edbNotificationDescriptor(), POLLIN, 0};
        while (::poll(&watched, 1, 100) > 0)
            edbDispatchNotifications();
    }

    void execute(const char* sql) { EXPECT_TRUE(executeSql(folder.file("mms.edb"), sql)) << sql; }

    ScratchFolder folder;
    InboxWriter inbox;
    std::vector<Posted> posted;
    std::vector<EdbHandle> opened;
    WindowMessagePoster previousPoster;
    EdbNotifyRequest request{sizeof(EdbNotifyRequest), nullptr, kEdbNotifyExtended, 0};
    int windowA = 0, windowB = 0;
};

TEST_F(EdbNotificationsTest, EachChangeAfterTheOpeningIsPostedOnceWithItsType)
{
    ASSERT_NE(inbox.deliver(IncomingSms{u"1", u"before", 0}), 0u);
    ASSERT_GE(edbNotificationDescriptor(), 0);
    openWatched(&windowA, 7);
    const EdbRecordId created = inbox.deliver(IncomingSms{u"1", u"created", 0});
    ASSERT_NE(created, 0u);
    execute("UPDATE edb_property SET value = 'changed' WHERE record_id = 1 AND position = 5");
    execute("DELETE FROM edb_record WHERE id = 1");
    dispatchPending();

    struct Expected {
        std::uint32_t type;
        EdbRecordId record;
    };
    const Expected expected[] = {{kEdbRecordCreated, created}, {kEdbRecordChanged, 1}, {kEdbRecordDeleted, 1}};
    ASSERT_EQ(posted.size(), std::size(expected));
    for (std::size_t i = 0; i < posted.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(posted[i].window, &windowA);
        EXPECT_EQ(posted[i].message, kEdbNotificationMessage);
        EXPECT_EQ(posted[i].notification.size, sizeof(EdbNotification));
        EXPECT_EQ(posted[i].notification.param, 7u);
        EXPECT_EQ(posted[i].notification.type, expected[i].type);
        EXPECT_EQ(posted[i].notification.record, expected[i].record);
    }
}

TEST_F(EdbNotificationsTest, TwoWatchersOfOneVolumeAreToldApartAndCloseApart)
{
    const EdbHandle first = openWatched(&windowA);
    openWatched(&windowB);
    ASSERT_NE(inbox.deliver(IncomingSms{u"1", u"to both", 0}), 0u);
    dispatchPending();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_NE(posted[0].window, posted[1].window);

    // Both watch the same folder; closing one must not end the other's watch.
    ASSERT_TRUE(edbCloseHandle(first));
    posted.clear();
    ASSERT_NE(inbox.deliver(IncomingSms{u"1", u"to the second", 0}), 0u);
    dispatchPending();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].window, &windowB);
}

TEST_F(EdbNotificationsTest, ChangesToOtherFilesOfTheFolderPostNothing)
{
    openWatched(&windowA);
    int error = 0;
    ASSERT_TRUE(createInboxVolume(folder.file("mms.edb.other"), error));
    InboxWriter neighbour;
    ASSERT_TRUE(neighbour.open(folder.file("mms.edb.other"), error));
    ASSERT_NE(neighbour.deliver(IncomingSms{u"1", u"elsewhere", 0}), 0u);
    dispatchPending();
    EXPECT_TRUE(posted.empty());
}

TEST_F(EdbNotificationsTest, UnusableRequestsAndReleasesAreRefused)
{
    EdbVolumeId volume = 0;
    ASSERT_TRUE(edbMountVolume(u"\\mms.edb", &volume));
    const EdbHandle session = edbCreateSession(volume);
    opened.push_back(session);
    const EdbNotifyRequest unusable[] = {{sizeof(EdbNotifyRequest), nullptr, kEdbNotifyExtended, 0},
                                         {sizeof(EdbNotifyRequest), &windowA, 0, 0},
                                         {20, &windowA, kEdbNotifyExtended, 0}};
    for (const EdbNotifyRequest& watch : unusable) {
        EXPECT_EQ(edbOpenDatabase(session, kInboxDatabaseName, nullptr, 0, &watch), kEdbInvalidHandle);
        EXPECT_EQ(edbLastError(), EINVAL);
    }

    EdbNotification stranger{sizeof(EdbNotification), 0, kEdbRecordCreated, 1, 1, 1};
    EXPECT_FALSE(edbFreeNotification(&request, &stranger));
    EXPECT_EQ(edbLastError(), EINVAL);
    EXPECT_FALSE(edbFreeNotification(&request, nullptr));

    // A notification released once is refused the second time, and so is a release without request.
    int calls = 0;
    setWindowMessagePoster([&calls](WindowHandle, std::uint32_t, void* parameter) {
        ++calls;
        const EdbNotifyRequest any{sizeof(EdbNotifyRequest), nullptr, kEdbNotifyExtended, 0};
        auto* notification = static_cast<EdbNotification*>(parameter);
        EXPECT_FALSE(edbFreeNotification(nullptr, notification));
        EXPECT_TRUE(edbFreeNotification(&any, notification));
        EXPECT_FALSE(edbFreeNotification(&any, notification));
        return true;
    });
    openWatched(&windowA);
    ASSERT_NE(inbox.deliver(IncomingSms{u"1", u"one", 0}), 0u);
    dispatchPending();
    EXPECT_EQ(calls, 1);
}

} // namespace
