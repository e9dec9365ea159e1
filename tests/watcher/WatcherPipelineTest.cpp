// The start-up routine and the new-record handler in this process, over a real data.db and a real
// message-store volume in a fresh folder; notifications come through the platform's descriptor
// as they do in the program, and go to a window that is only an address.

#include "watcher/WatcherPipeline.h"

#include "import/PastPayments.h"
#include "msgstore/DeviceTable.h"
#include "msgstore/MessageStore.h"
#include "platform/DevicePath.h"
#include "platform/FileTime.h"
#include "platform/FixedText.h"
#include "platform/ReceiveTime.h"
#include "platform/TextConvert.h"
#include "store/DatabaseSchema.h"
#include "store/DuplicateRule.h"
#include "store/UnrecognisedTexts.h"
#include "volume/EdbNotifications.h"
#include "volume/PhoneInbox.h"
#include "ExecuteSql.h"
#include "ScratchFolder.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace {

// Only the address of this variable matters: it serves as a unique window handle that the poster
// compares against.
int g_window;
WindowHandle window() { return &g_window; }

// One expense as the tests compare it, with its text in UTF-8 as read from data.db.
struct Row {
    std::string expenseTime;
    int cardType = 0;
    int expenseType = 0;
    int amount = 0;
    std::string message;
    std::string storeName;
};

std::uint64_t fileTimeOf(int year, int month, int day, int hour, int minute, int second)
{
    std::uint64_t fileTime = 0;
    calendarToFileTime(CalendarTime{year, month, day, hour, minute, second}, fileTime);
    return fileTime;
}

// Carries a message along the watcher's path in one thread. deliver writes it to the volume, pump
// waits for the notification and dispatches it, the poster set in SetUp collects it in posted,
// handleAllPosted passes it to the pipeline, and rows reads the result from data.db. Because
// posting and handling are separate steps, a test can change the volume or start a trace capture
// between them.
class WatcherPipelineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Puts device paths such as \My Storage\MMS\mms.edb under the scratch folder. It has to be
        // set before startUp, which opens the message store by such a path.
        setDeviceRoot(toUtf16(folder.path().string()));
        std::string error;
        ASSERT_TRUE(createDatabase(toUtf16(database()), error)) << error;
        // Stands in for the window system: it accepts message 1021 for the test window and refuses
        // everything else. The lambda holds this fixture's address, so TearDown must put the
        // previous poster back before the fixture is gone.
        previousPoster = setWindowMessagePoster([this](WindowHandle target, std::uint32_t message, void* parameter) {
            if (target != window() || message != 1021)
                return false;
            posted.push_back(static_cast<EdbNotification*>(parameter));
            return true;
        });
    }
    void TearDown() override
    {
        // The store is stopped while the poster and the device root it was started with are still
        // in place.
        StopDB();
        setWindowMessagePoster(previousPoster);
        setDeviceRoot({});
    }

    std::string database() const { return folder.file("data.db"); }
    // The model is the name of the top folder of that phone's store. The default, "My Storage", is
    // the volume that g_deviceModels[1] points to in the import tests below.
    std::string volume(const char* model = "My Storage") const
    {
        return (folder.path() / model / "MMS" / "mms.edb").string();
    }

    void createVolume(const char* model = "My Storage")
    {
        // The volume lies two folders deep, as in "My Storage/MMS", and the fresh scratch folder
        // has neither.
        std::filesystem::create_directories(std::filesystem::path(volume(model)).parent_path());
        int error = 0;
        ASSERT_TRUE(createInboxVolume(volume(model), error)) << error;
    }

    void deliver(std::u16string sender, std::u16string body,
                 std::uint64_t receivedAt = fileTimeOf(2010, 3, 2, 13, 5, 24))
    {
        // The writer lives for one delivery only. A failed ASSERT here leaves just this helper, so
        // the test itself runs on and fails again at its own checks.
        InboxWriter inbox;
        int error = 0;
        ASSERT_TRUE(inbox.open(volume(), error)) << error;
        ASSERT_NE(inbox.deliver(IncomingSms{std::move(sender), std::move(body), receivedAt}), 0u);
    }

    // Waits on the notification descriptor as the program's event loop does, until `count`
    // notifications were posted or the time is up.
    void pump(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        // Running out of time is not reported here, so callers check posted.size() afterwards.
        // Tests that expect no notification pass a short limit and use the whole of it.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (posted.size() < count && std::chrono::steady_clock::now() < deadline) {
            // Waits in slices of 50 ms so that the deadline is looked at even when nothing
            // arrives: a limit of 300 ms gives about six empty polls.
            pollfd item{edbNotificationDescriptor(), POLLIN, 0};
            if (::poll(&item, 1, 50) > 0)
                edbDispatchNotifications();
        }
    }

    void handleAllPosted()
    {
        for (EdbNotification* notification : posted)
            pipeline.handleNotification(notification);
        // The handler has released these notifications, so the pointers must not be used again.
        posted.clear();
    }

    // A change to the volume that the phone itself makes (the user edits or deletes a message).
    void changeVolume(const std::string& statement) { EXPECT_TRUE(executeSql(volume(), statement)) << statement; }

    void setConfiguration(const std::string& statement)
    {
        // Tests that choose the phone model call this before startUp, which picks the message
        // store from the configuration.
        EXPECT_TRUE(executeSql(database(), statement)) << statement;
    }

    std::vector<Row> rows()
    {
        // Reads over a connection of its own, so it sees what was really written to the file. The
        // list stays empty if the file cannot be opened or the query cannot be prepared.
        std::vector<Row> result;
        sqlite3* db = nullptr;
        sqlite3_stmt* select = nullptr;
        if (sqlite3_open(database().c_str(), &db) == SQLITE_OK &&
            sqlite3_prepare_v2(db,
                               "SELECT expenseTime, cardType, expenseType, amount, message, storeName "
                               "FROM expense ORDER BY id",
                               -1, &select, nullptr) == SQLITE_OK) {
            const auto text = [&](int column) {
                const unsigned char* value = sqlite3_column_text(select, column);
                // A NULL column gives a null pointer, which std::string cannot be built from; it
                // becomes empty text.
                return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
            };
            while (sqlite3_step(select) == SQLITE_ROW)
                result.push_back(Row{text(0), sqlite3_column_int(select, 1), sqlite3_column_int(select, 2),
                                     sqlite3_column_int(select, 3), text(4), text(5)});
        }
        // The statement has to go before its connection, since sqlite3_close refuses while one is
        // open. Both calls accept null, so the failure paths end here too.
        sqlite3_finalize(select);
        sqlite3_close(db);
        return result;
    }

    // Must stay the first member: the pipeline's path is taken from it during construction, and
    // the reverse order of destruction ends the pipeline before the folder.
    ScratchFolder folder;
    // Built before SetUp runs, thus before data.db exists; the constructor is given just the path.
    std::optional<WatcherPipeline> pipelineStorage{std::in_place, toUtf16(folder.file("data.db"))};
    WatcherPipeline& pipeline = *pipelineStorage;
    // Notifications posted but not yet handled. The vector does not own them: handleNotification
    // releases each one.
    std::vector<EdbNotification*> posted;
    WindowMessagePoster previousPoster;
};

TEST_F(WatcherPipelineTest, ACardMessageBecomesOneExpenseAtItsReceiveTimeWithTheTraces)
{
    createVolume();
    pipeline.startUp(window());
    deliver(u"15881788", u"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용");
    pump(1);
    ASSERT_EQ(posted.size(), 1u);

    // Starts after startUp, so the start-up traces are not in the text compared below.
    TraceCapture capture;
    handleAllPosted();

    const std::vector<Row> stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    // The message text says only 13:05; the 24 seconds show that the time comes from the receive
    // time.
    EXPECT_EQ(stored[0].expenseTime, "2010-03-02 13:05:24");
    EXPECT_EQ(stored[0].cardType, 4);
    EXPECT_EQ(stored[0].expenseType, 0);
    EXPECT_EQ(stored[0].amount, 5000);
    EXPECT_EQ(stored[0].storeName, "스타벅스");
    EXPECT_EQ(stored[0].message, "[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용");

    const std::u16string handled = capture.raw();
    const std::u16string expected = u"DB_CEOID_CREATED\r\n"
                                    u"[FW]:[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용\r\n" // the parser's
                                    u"--------------------------------------\r\n"
                                    u"CardType: 4\r\n\r\n"
                                    u"ExpenseType: 0\r\n\r\n"
                                    u"Amount: 5000\r\n\r\n"
                                    u"Message: [KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용\r\n\r\n"
                                    u"expenseTime: 2010-03-02 13:05:24\r\n\r\n";
    // Compares only the beginning, so further traces may follow the expense's fields.
    EXPECT_EQ(handled.substr(0, expected.size()), expected) << toUtf8(handled);
    EXPECT_EQ(FreeNotification(), 0) << "the handler released the notification";
}

// The watcher records where the expense came from: the import (book or command line) then never
// offers that message again, even after the user has corrected the expense.
TEST_F(WatcherPipelineTest, AMessageTheWatcherStoredIsNotOfferedByTheImportEvenWhenCorrected)
{
    createVolume();
    pipeline.startUp(window());
    deliver(u"15881788", u"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용");
    pump(1);
    ASSERT_EQ(posted.size(), 1u);
    handleAllPosted();
    StopDB();
    ASSERT_EQ(rows().size(), 1u);
    // Amount and shop now both differ from the message's 5,000 and 스타벅스, so a match by content
    // would fail and only the recorded origin can still connect the two.
    ASSERT_TRUE(executeSql(database(), "UPDATE expense SET amount = 6400, storeName = '스타벅스 강남역점'"));

    ExpenseDAO store(toUtf16(database()));
    ASSERT_TRUE(store.open());
    std::vector<PastPayment> payments;
    ASSERT_TRUE(listPastPayments(g_deviceModels[1].volumePath, CardSmsParser(), MessageFormats::Classic,
                                 storedChecksOf(store), payments));
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_EQ(payments[0].state, StoredState::Stored);
    EXPECT_TRUE(store.close());
}

// One message has one identity whichever route reads it: what the watcher stored from a record (an
// expense of the 2010 rules or of today's, an unrecognised text) is what the import finds under the
// origin it works out of the same record. A sender's blanks are no part of the identity.
TEST_F(WatcherPipelineTest, TheWatcherAndTheImportGiveAMessageOneIdentity)
{
    createVolume();
    {
        // Today's formats are switched on and the store closed again before the watcher starts;
        // the second message below is in such a format.
        ExpenseDAO options(toUtf16(database()));
        ASSERT_TRUE(options.open());
        ASSERT_TRUE(options.modifyTodaysFormats(true));
        ASSERT_TRUE(options.close());
    }
    pipeline.startUp(window());
    deliver(u"15881788", u"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용", fileTimeOf(2010, 3, 2, 13, 5, 24));
    deliver(u"18001111",
            u"{\"title\":\"하나카드\",\"description\":\"하나1*8*승인 박*렬 5,640원 일시불 07/29 03:28 카카오_택시_0\"}",
            fileTimeOf(2024, 7, 29, 3, 28, 41));
    const std::u16string lookAlike = u"[Web발신]\nMG카드(4775)체크승인\n김*겸님\n2,500원\n08/03 18:00\n씨유(CU)삼성백암점";
    // The leading blank must vanish from the identity while the hyphen stays: the import is
    // expected to report "1599-9000".
    deliver(u" 1599-9000", lookAlike, fileTimeOf(2010, 8, 3, 18, 0, 12));
    pump(3);
    ASSERT_EQ(posted.size(), 3u);
    handleAllPosted();
    StopDB();
    // Three notifications but two expenses: the third text is kept as unrecognised instead.
    ASSERT_EQ(rows().size(), 2u);

    ExpenseDAO store(toUtf16(database()));
    ASSERT_TRUE(store.open());
    std::vector<PastPayment> payments;
    std::vector<UnrecognisedMessage> unrecognised;
    ASSERT_TRUE(listPastPayments(g_deviceModels[1].volumePath, CardSmsParser(), MessageFormats::Current,
                                 storedChecksOf(store), payments, nullptr, &unrecognised));
    ASSERT_EQ(payments.size(), 2u);
    for (const PastPayment& payment : payments) {
        SCOPED_TRACE(toUtf8(textOf(payment.record.message)));
        EXPECT_EQ(payment.state, StoredState::Stored);
        // Compared with a filled optional, so an empty answer fails the test just as false does.
        EXPECT_EQ(store.hasExpenseFromMessage(payment.origin), std::optional<bool>(true));
    }
    // Looked up by sender, so the test does not depend on the order in which the import lists
    // payments.
    const auto hana = std::find_if(payments.begin(), payments.end(),
                                   [](const PastPayment& payment) { return payment.origin.sender == u"18001111"; });
    ASSERT_NE(hana, payments.end());
    EXPECT_EQ(hana->origin.receivedAt, u"2024-07-29 03:28:41");

    ASSERT_EQ(unrecognised.size(), 1u);
    EXPECT_EQ(unrecognised[0].origin.sender, u"1599-9000");
    EXPECT_EQ(unrecognised[0].origin.receivedAt, u"2010-08-03 18:00:12");
    EXPECT_EQ(unrecognised[0].origin.textDigest, messageTextDigest(lookAlike));
    // The watcher kept it under the same identity: the import's keeping it again changes nothing.
    EXPECT_EQ(keepUnrecognised(store, unrecognised[0]), UnrecognisedAdd::AlreadyKept);
    // Still one text after the second attempt to keep it, so no duplicate was added.
    EXPECT_EQ(UnrecognisedTexts(store).count(), std::optional<int>(1));
    EXPECT_TRUE(store.close());
}

TEST_F(WatcherPipelineTest, AMessageWhoseTimeCannotBeReadIsStoredAtTheTimeItIsHandled)
{
    createVolume();
    pipeline.startUp(window());
    // A file time from 2^63 on has no calendar time: the store gives the message without one.
    deliver(u"15881788", u"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용", std::uint64_t(1) << 63);
    pump(1);
    ASSERT_EQ(posted.size(), 1u);

    TraceCapture capture;
    // Brackets the handling between two clock readings. The times are fixed-width text from year
    // down to second, so comparing them as strings compares them in time.
    const std::u16string before = expenseTimeNow();
    handleAllPosted();
    const std::u16string after = expenseTimeNow();

    const std::vector<Row> stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    const std::u16string time = toUtf16(stored[0].expenseTime);
    EXPECT_GE(time, before);
    EXPECT_LE(time, after);
    EXPECT_TRUE(capture.contains(u"message time '' unreadable: stored with the time it was handled, " + time))
        << toUtf8(capture.raw());
    EXPECT_EQ(FreeNotification(), 0);
}

// The edited text is itself a complete approval, over 9,000 won. If a change were handled like a
// new message, a second row would appear.
TEST_F(WatcherPipelineTest, ChangedAndDeletedNotificationsAreOnlyReleased)
{
    createVolume();
    pipeline.startUp(window());
    deliver(u"15881788", u"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용");
    pump(1);
    handleAllPosted();
    ASSERT_EQ(rows().size(), 1u);

    // The stored message is edited, then deleted, on the phone.
    changeVolume("UPDATE edb_property SET value = '[KB카드]홍길동님 03/02 13:05 이마트 9,000원 사용' "
                 "WHERE position = 5");
    changeVolume("DELETE FROM edb_record");
    pump(2);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0]->type, kEdbRecordChanged);
    EXPECT_EQ(posted[1]->type, kEdbRecordDeleted);

    TraceCapture capture;
    // Handled one by one instead of through handleAllPosted, so that the release is checked after
    // each notification.
    for (EdbNotification* notification : posted) {
        pipeline.handleNotification(notification);
        EXPECT_EQ(FreeNotification(), 0) << "released by the handler";
    }
    posted.clear();
    // Deleting the message on the phone leaves the stored expense in place.
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_FALSE(capture.contains(u"DB_CEOID_CREATED")) << toUtf8(capture.raw());
}

TEST_F(WatcherPipelineTest, ACreatedMessageDeletedBeforeItIsReadStoresNothing)
{
    createVolume();
    pipeline.startUp(window());
    deliver(u"15881788", u"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용");
    pump(1);
    ASSERT_EQ(posted.size(), 1u);
    // The creation is already posted but not yet handled, so the handler will look for a record
    // that is gone.
    changeVolume("DELETE FROM edb_record");
    // Gives the deletion up to two seconds to be posted as well. The count is not asserted,
    // because the outcome must be the same with or without it.
    pump(2, std::chrono::milliseconds(2000));

    TraceCapture capture;
    handleAllPosted();
    EXPECT_TRUE(rows().empty());
    // Shows that the creation did reach the handler, so the empty table is not due to a lost
    // notification.
    EXPECT_TRUE(capture.contains(u"DB_CEOID_CREATED"));
    EXPECT_EQ(FreeNotification(), 0);
}

TEST_F(WatcherPipelineTest, AMessageThatIsNoCardApprovalStoresNothingAndIsReleased)
{
    createVolume();
    pipeline.startUp(window());
    deliver(u"01012345678", u"저녁 먹자");
    // Has the sender and layout of a KB approval but ends in 취소 (cancelled) where the approvals
    // end in 사용 (used).
    deliver(u"15881788", u"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 취소");
    pump(2);
    ASSERT_EQ(posted.size(), 2u);

    TraceCapture capture;
    handleAllPosted();
    EXPECT_TRUE(rows().empty());
    const std::vector<std::u16string> lines = capture.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), u"DB_CEOID_CREATED"), 2);
    // The dashed line precedes the fields of a stored expense in the trace, so its absence shows
    // that neither message got that far.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), u"--------------------------------------"), 0);
    EXPECT_EQ(FreeNotification(), 0);
}

TEST_F(WatcherPipelineTest, MessagesArrivingFasterThanTheyAreHandledAreEachStoredOnce)
{
    createVolume();
    pipeline.startUp(window());
    // The loop also uses the amount as the second of the receive time, so this must stay below 60.
    constexpr int kBurst = 30;
    {
        InboxWriter inbox;
        int error = 0;
        ASSERT_TRUE(inbox.open(volume(), error));
        for (int amount = 1; amount <= kBurst; ++amount) {
            const std::u16string body = u"[KB카드]홍길동님 03/02 13:05 가게" + toUtf16(std::to_string(amount)) +
                                        u" " + toUtf16(std::to_string(amount)) + u"원 사용";
            ASSERT_NE(inbox.deliver(IncomingSms{u"15881788", body, fileTimeOf(2010, 3, 2, 13, 0, amount)}), 0u);
        }
    }
    // All notifications are queued before the first is handled, as when the watcher was busy.
    pump(kBurst);
    ASSERT_EQ(posted.size(), static_cast<std::size_t>(kBurst));
    handleAllPosted();

    const std::vector<Row> stored = rows();
    ASSERT_EQ(stored.size(), static_cast<std::size_t>(kBurst));
    // Rows come in the order of their ids, so row i holding amount i + 1 proves the order of
    // arrival as well as the absence of gaps and duplicates.
    for (int i = 0; i < kBurst; ++i) {
        EXPECT_EQ(stored[i].amount, i + 1);
        EXPECT_EQ(stored[i].storeName, "가게" + std::to_string(i + 1));
        // Pads the second to two digits: i = 8 expects "13:00:09" and i = 9 expects "13:00:10".
        EXPECT_EQ(stored[i].expenseTime, "2010-03-02 13:00:" + std::string(i + 1 < 10 ? "0" : "") + std::to_string(i + 1));
    }
}

TEST_F(WatcherPipelineTest, WithoutAConfigurationRowTheLaterPhoneModelIsWatched)
{
    setConfiguration("DELETE FROM configuration");
    createVolume("Mits Store"); // the other model's store is there, but it is not the one used
    TraceCapture capture;
    pipeline.startUp(window());
    // The error names the My Storage path, which shows the model chosen without a configuration
    // even though its volume does not exist.
    EXPECT_TRUE(capture.contains(u"ERROR: could not create: \\My Storage\\MMS\\mms.edb exist volume (2)"))
        << toUtf8(capture.raw());
}

TEST_F(WatcherPipelineTest, TheConfiguredPhoneModelsStoreIsWatched)
{
    // Device type 0 is the model with the "Mits Store" folder. No other volume is created here, so
    // reaching "StartDB End" means that this one was opened.
    setConfiguration("UPDATE configuration SET deviceType = 0");
    createVolume("Mits Store");
    TraceCapture capture;
    pipeline.startUp(window());
    EXPECT_TRUE(capture.contains(u"StartDB End")) << toUtf8(capture.raw());
}

TEST_F(WatcherPipelineTest, ADeviceTypeOutsideTheTableStartsNoMessageStore)
{
    createVolume();
    // The values just past either end of the table, whose indexes are 0 and 1.
    for (int deviceType : {2, -1}) {
        setConfiguration("UPDATE configuration SET deviceType = " + std::to_string(deviceType));
        TraceCapture capture;
        // A pipeline of its own for each value, so the second start is not influenced by the
        // first.
        WatcherPipeline watcher(toUtf16(database()));
        watcher.startUp(window());
        EXPECT_FALSE(capture.contains(u"StartDB Start"));
        EXPECT_TRUE(capture.contains(u"deviceType " + toUtf16(std::to_string(deviceType)) +
                                     u" is not in the device table: no message store started"))
            << toUtf8(capture.raw());
    }
    // The default volume exists and takes the message, so a missing notification can only mean
    // that no store is being watched.
    deliver(u"15881788", u"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용");
    pump(1, std::chrono::milliseconds(300));
    EXPECT_TRUE(posted.empty());
}

} // namespace
