/*
 * Drives a real WatchWindow through Qt's event loop and checks its soft keys, minimizing, closing,
 * about box and delivery of posted notifications. Each test builds its own window and reaches its
 * actions by object name or by key press. Closing is observed from outside, through the closed
 * signal and the captured trace. The about box blocks the call that opens it, so its inspection is
 * set up beforehand on a timer. Screenshots of the window and the about box are saved along the
 * way.
 */
#include "watcher/WatchWindow.h"
#include "watcher/WatcherResources.h"
#include "watcher/WindowMessageEvent.h"
#include "TraceCapture.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// Finds the action by object name: 40000 looks for a child named "command40000". The result is
// null when there is no such child.
QAction* commandAction(const QWidget& window, int command)
{
    return window.findChild<QAction*>(QStringLiteral("command%1").arg(command));
}

// Runs `inspect` on the modal dialog as soon as it is up, then closes it.
void whenModalDialogOpens(std::function<void(QDialog&)> inspect)
{
    // Call this before the action that opens the dialog. That action does not return while the
    // dialog is up, so only a timer running in the dialog's own event loop can reach it.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, inspect] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // Stopped before inspect runs, so events processed during the inspection cannot tick
            // the timer and inspect a second time.
            poll->stop();
            poll->deleteLater();
            inspect(*dialog);
            // Ends the dialog's event loop, which lets the blocked trigger or key press in the
            // test return.
            dialog->accept();
        }
    });
    poll->start(10);
}

void saveScreenshot(QWidget& widget, const QString& name)
{
    // Saving an image does not create its folder, so the folder has to exist first.
    QDir().mkpath(QStringLiteral(QUILLET_SCREENSHOT_DIR));
    widget.grab().save(QStringLiteral(QUILLET_SCREENSHOT_DIR "/%1.png").arg(name));
}

} // namespace

class WatchWindowTest : public QObject {
    Q_OBJECT
private slots:
    void hasTheClassNameAnEmptyTitleAndTheTwoSoftKeys()
    {
        WatchWindow window;
        QCOMPARE(window.objectName(), QStringLiteral("QUILLETWATCH"));
        QVERIFY(window.windowTitle().isEmpty());

        const QList<QAction*> keys = window.menuBar()->actions();
        QCOMPARE(keys.size(), 2);
        QCOMPARE(keys[0]->text(), QStringLiteral("OK"));
        // Compares pointers: the soft key must be the very action that command 40000 finds, not
        // another one with the same text.
        QCOMPARE(keys[0], commandAction(window, 40000));
        QCOMPARE(keys[1]->text(), QStringLiteral("HELP"));
        QMenu* help = keys[1]->menu();
        QVERIFY(help);
        QCOMPARE(help->objectName(), QStringLiteral("Help"));
        QCOMPARE(help->actions().size(), 1);
        QCOMPARE(help->actions()[0]->text(), QStringLiteral("About"));
        QCOMPARE(help->actions()[0], commandAction(window, 40002));

        window.resize(240, 120);
        window.show();
        saveScreenshot(window, QStringLiteral("watcher-window"));
    }

    void minimizesItselfWhenPainted()
    {
        WatchWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.repaint();
        // Polled rather than checked once, because the minimized state may arrive with a later
        // event.
        QTRY_VERIFY(window.isMinimized());
    }

    void closingTracesTheDestroyAndEndsTheWatcher_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("OK soft key") << "ok";
        QTest::newRow("Ctrl+Q") << "ctrl+q";
        QTest::newRow("command 40000") << "command";
    }
    void closingTracesTheDestroyAndEndsTheWatcher()
    {
        QFETCH(QString, how);
        WatchWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Spy and capture start after the window is shown and active, so they record the closing
        // alone.
        QSignalSpy closed(&window, &WatchWindow::closed);
        TraceCapture capture;

        // All three routes must end the same way: one closed signal, a hidden window and a single
        // trace line.
        if (how == QLatin1String("ok"))
            commandAction(window, 40000)->trigger();
        else if (how == QLatin1String("ctrl+q"))
            QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
        else
            window.runCommand(40000);

        QCOMPARE(closed.count(), 1);
        QVERIFY(!window.isVisible());
        QCOMPARE(capture.lines(), std::vector<std::u16string>{u"WM_DESTROY"});
    }

    void aboutBoxShowsItsCaptionAndVersion_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Help > About") << "menu";
        QTest::newRow("Ctrl+A") << "ctrl+a";
    }
    void aboutBoxShowsItsCaptionAndVersion()
    {
        QFETCH(QString, how);
        WatchWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QString caption;
        QStringList texts;
        // The lambda fills caption and texts by reference while trigger or keyClick below is still
        // blocked, so both are set when the comparisons run.
        whenModalDialogOpens([&](QDialog& dialog) {
            caption = dialog.windowTitle();
            for (const QLabel* label : dialog.findChildren<QLabel*>())
                texts << label->text();
            saveScreenshot(dialog, QStringLiteral("watcher-about"));
        });
        if (how == QLatin1String("menu"))
            commandAction(window, 40002)->trigger();
        else
            QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);

        QCOMPARE(caption, QStringLiteral("About QuilletWatch"));
        QCOMPARE(texts, QStringList{QStringLiteral("QuilletWatch Version 1.0")});
        QVERIFY(window.isVisible());
    }

    void otherCommandsDoNothing()
    {
        WatchWindow window;
        window.show();
        QSignalSpy closed(&window, &WatchWindow::closed);
        // 40001 and 40003 are the direct neighbours of the handled 40000 and 40002.
        for (int command : {0, 1, 40001, 40003})
            window.runCommand(command);
        QCOMPARE(closed.count(), 0);
        QVERIFY(window.isVisible());
        QVERIFY(!QApplication::activeModalWidget());
    }

    void notificationMessagesReachTheHandlerInOrder()
    {
        WatchWindow window;
        int first = 0;
        int second = 0;
        std::vector<void*> seen;
        window.setNotificationHandler([&](void* notification) { seen.push_back(notification); });
        QCoreApplication::postEvent(&window, new WindowMessageEvent(1021, &first));
        QCoreApplication::postEvent(&window, new WindowMessageEvent(1022, &second));
        QCoreApplication::postEvent(&window, new WindowMessageEvent(1021, &second));
        // Delivers the three queued events at once, without an event loop. Message 1022 must be
        // dropped: had it passed, seen would hold three pointers instead of two.
        QCoreApplication::sendPostedEvents(&window);
        QCOMPARE(seen, (std::vector<void*>{&first, &second}));
    }
};

QTEST_MAIN(WatchWindowTest)
#include "WatchWindowTest.moc"
