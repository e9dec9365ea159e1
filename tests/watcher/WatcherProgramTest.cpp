// The watcher's parts together in this process, on Qt's event loop: a message delivered to the
// phone store reaches data.db through the notifier, and closing the window stops the message
// store and ends the watcher.

#include "watcher/WatcherProgram.h"

#include "msgstore/MessageStore.h"
#include "platform/DevicePath.h"
#include "platform/FileTime.h"
#include "platform/ShowMode.h"
#include "platform/TextConvert.h"
#include "store/DatabaseSchema.h"
#include "volume/PhoneInbox.h"
#include "ScratchFolder.h"
#include "TraceCapture.h"

#include <QSignalSpy>
#include <QtTest>
#include <sqlite3.h>

#include <memory>

class WatcherProgramTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        folder = std::make_unique<ScratchFolder>();
        setDeviceRoot(toUtf16(folder->path().string()));
        std::string error;
        QVERIFY2(createDatabase(toUtf16(database()), error), error.c_str());
        std::filesystem::create_directories(std::filesystem::path(volume()).parent_path());
        int code = 0;
        QVERIFY(createInboxVolume(volume(), code));
    }
    void cleanup()
    {
        StopDB();
        setDeviceRoot({});
        folder.reset();
    }

    void aDeliveredCardMessageReachesDataDbThroughTheEventLoop()
    {
        WatcherProgram watcher(toUtf16(database()));
        watcher.show(kShowModeNormal);
        deliver();
        QTRY_COMPARE(expenseCount(), 1);
        QTRY_VERIFY(watcher.window().isMinimized());
    }

    void startsMinimizedWhenAskedTo()
    {
        WatcherProgram watcher(toUtf16(database()));
        watcher.show(kShowModeMinimized);
        QVERIFY(watcher.window().isMinimized());
    }

    void closingTheWindowStopsTheMessageStoreAndEndsTheWatcher()
    {
        WatcherProgram watcher(toUtf16(database()));
        watcher.show(kShowModeNormal);
        QSignalSpy finished(&watcher, &WatcherProgram::finished);
        TraceCapture capture;
        watcher.window().runCommand(40000);

        QCOMPARE(finished.count(), 1);
        const std::vector<std::u16string> lines = capture.lines();
        const std::vector<std::u16string> expected{u"WM_DESTROY", u"StopDB Start", u"DB Session Closed", u"DB Closed"};
        QVERIFY2(lines == expected, toUtf8(capture.raw()).c_str());
    }

private:
    std::string database() const { return folder->file("data.db"); }
    std::string volume() const { return (folder->path() / "My Storage" / "MMS" / "mms.edb").string(); }

    void deliver()
    {
        InboxWriter inbox;
        int error = 0;
        QVERIFY(inbox.open(volume(), error));
        std::uint64_t receivedAt = 0;
        calendarToFileTime(CalendarTime{2010, 3, 2, 13, 5, 24}, receivedAt);
        QVERIFY(inbox.deliver(IncomingSms{u"15881788", u"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용", receivedAt}) != 0);
    }

    int expenseCount() const
    {
        sqlite3* db = nullptr;
        sqlite3_stmt* count = nullptr;
        int rows = -1;
        if (sqlite3_open_v2(database().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "SELECT count(*) FROM expense", -1, &count, nullptr) == SQLITE_OK &&
            sqlite3_step(count) == SQLITE_ROW)
            rows = sqlite3_column_int(count, 0);
        sqlite3_finalize(count);
        sqlite3_close(db);
        return rows;
    }

    std::unique_ptr<ScratchFolder> folder;
};

QTEST_MAIN(WatcherProgramTest)
#include "WatcherProgramTest.moc"
