// The settings view starts and stops the real QuilletWatch. The view starts the program found
// beside the running program, so the test runs a copy of itself in a folder of its own, beside a
// copy of QuilletWatch, a data.db made by `quillet db init` and a phone store made by
// `quillet phone create`; the copy does the clicking and reports through its exit status.

#include "BookTestSupport.h"
#include "PhoneStoreTool.h"
#include "ProcessProbe.h"

#include "book/CQuilletConfigView.h"
#include "book/MenuTable.h"
#include "book/PictureButton.h"
#include "companion/CompanionProcess.h"

#include <QLabel>
#include <QtTest>
#include <sqlite3.h>

#include <csignal>

#ifndef QUILLET_WATCHER_PROGRAM
#error "QUILLET_WATCHER_PROGRAM names the built QuilletWatch"
#endif

namespace {

// Set for the copy that runs beside the watcher.
constexpr const char* kCopyVariable = "QUILLET_TEST_BESIDE_WATCHER";

const QString kStopQuestion = QStringLiteral(
    "SMS분석을 중지하면 \r\n카드사용내역의 실시간처리가\r\n지원되지 않습니다.\r\n분석을 정지하시겠습니까?");

std::filesystem::path besideMe(const char* name)
{
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / name;
}

int storedExpenses(const std::filesystem::path& database)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    int count = -1;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM expense", -1, &select, nullptr) == SQLITE_OK
            && sqlite3_step(select) == SQLITE_ROW)
            count = sqlite3_column_int(select, 0);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return count;
}

} // namespace

class WatcherControlTest : public QObject {
    Q_OBJECT

private slots:
    void startsAndStopsTheRealWatcher();

private:
    void runCopyBesideTheWatcher();
    void clickThroughTheSettingsView();
};

void WatcherControlTest::startsAndStopsTheRealWatcher()
{
    if (qEnvironmentVariableIsSet(kCopyVariable))
        clickThroughTheSettingsView();
    else
        runCopyBesideTheWatcher();
}

void WatcherControlTest::runCopyBesideTheWatcher()
{
    if (IsProcessRunning(kWatcherExeName))
        QSKIP("a QuilletWatch of this user is running; the view would find it");
    ScratchFolder folder;
    const std::filesystem::path root = folder.path();
    const std::filesystem::path copy = root / "book_WatcherControlTest";
    QVERIFY(copyProgram(QCoreApplication::applicationFilePath().toStdString(), copy));
    QVERIFY(copyProgram(QUILLET_WATCHER_PROGRAM, root / "QuilletWatch"));
    const ProgramRun init = runProgram(QUILLET_TOOL_PROGRAM, {"db", "init", (root / "data.db").string()});
    QVERIFY2(init.exitStatus == 0, init.err.c_str());
    PhoneStoreTool tool;
    QVERIFY2(tool.create(PhoneStoreTool::volumeUnder(QString::fromStdString(root.string()))), qPrintable(tool.output()));

    // The phone store lies beside the programs, as on the phone.
    qputenv(kCopyVariable, "1");
    qunsetenv("QUILLET_DEVICE_ROOT");
    qunsetenv("QUILLET_SHOW_MODE");
    const ProgramRun run = runProgram(copy, {"startsAndStopsTheRealWatcher"});
    qunsetenv(kCopyVariable);
    for (pid_t pid : pidsRunning(root / "QuilletWatch"))
        ::kill(pid, SIGKILL);
    QVERIFY2(run.exitStatus == 0, (run.out + run.err).c_str());
    // The copy clicked through the view; it did not skip.
    QVERIFY2(run.out.find("PASS   : WatcherControlTest::startsAndStopsTheRealWatcher()") != std::string::npos,
             run.out.c_str());
}

void WatcherControlTest::clickThroughTheSettingsView()
{
    const std::filesystem::path watcher = besideMe("QuilletWatch");
    const std::filesystem::path volume = PhoneStoreTool::volumeUnder(QCoreApplication::applicationDirPath()).toStdString();
    ScriptedPrompter prompter;
    CQuilletDoc document; // data.db beside the program
    CMainFrame frame(document, prompter);
    frame.RouteCommand(kCommandOpenSettings);
    auto* view = qobject_cast<CQuilletConfigView*>(frame.ActiveView());
    QVERIFY(view);
    QLabel* status = findWidget<QLabel>(*view, "analyzerStatus");
    PictureButton* button = findWidget<PictureButton>(*view, "analyzerButton");
    QCOMPARE(status->text(), QStringLiteral("중지됨"));

    // Start: the real watcher runs minimized over the phone store and stores a delivered payment.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(prompter.prompts.empty());
    QCOMPARE(status->text(), QStringLiteral("시작됨"));
    QCOMPARE(button->picture().words, QStringList{"정지"});
    QVERIFY(waitUntil([&] { return pidsRunning(watcher).size() == 1; }));
    const pid_t pid = pidsRunning(watcher).front();
    const std::vector<std::string> environment = startedEnvironmentOf(pid);
    QVERIFY(std::find(environment.begin(), environment.end(), "QUILLET_SHOW_MODE=6") != environment.end());
    QVERIFY(waitUntil([&] { return holdsOpen(pid, volume); }));
    PhoneStoreTool tool;
    QVERIFY(tool.deliver(QString::fromStdString(volume.string()),
                         {{kKbSender, "[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용", "2010/03/02 13:05:24"}}));
    QVERIFY(waitUntil([&] { return storedExpenses(besideMe("data.db")) == 1; }, std::chrono::seconds(20)));

    // A settings view opened while the watcher runs finds it running: "시작됨" with the stop picture.
    frame.RouteCommand(kCommandCloseSettings);
    frame.RouteCommand(kCommandOpenSettings);
    view = qobject_cast<CQuilletConfigView*>(frame.ActiveView());
    QVERIFY(view);
    status = findWidget<QLabel>(*view, "analyzerStatus");
    button = findWidget<PictureButton>(*view, "analyzerButton");
    QVERIFY(view->IsAnalyzerRunning());
    QCOMPARE(status->text(), QStringLiteral("시작됨"));
    QCOMPARE(button->picture().words, QStringList{"정지"});
    QVERIFY(prompter.prompts.empty());

    // No to the stop question: it keeps running.
    prompter.answerNext(false);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(prompter.prompts, (std::vector<Prompt>{{"알림", kStopQuestion}}));
    QVERIFY(isAlive(pid));
    QCOMPARE(status->text(), QStringLiteral("시작됨"));

    // Yes: it ends.
    prompter.answerNext(true);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(prompter.prompts.size(), std::size_t(2));
    QVERIFY(waitForEnd(pid));
    QCOMPARE(status->text(), QStringLiteral("중지됨"));
    QCOMPARE(button->picture().words, QStringList{"시작"});

    // A watcher that ended by itself: the view still believes it runs, asks, finds nothing to stop
    // and keeps showing "시작됨".
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return pidsRunning(watcher).size() == 1; }));
    const pid_t second = pidsRunning(watcher).front();
    ::kill(second, SIGKILL);
    QVERIFY(waitForEnd(second));
    prompter.answerNext(true);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(prompter.prompts.size(), std::size_t(3));
    QVERIFY(view->IsAnalyzerRunning());
    QCOMPARE(status->text(), QStringLiteral("시작됨"));
    QCOMPARE(prompter.unansweredQuestions, 0);
}

QTEST_MAIN(WatcherControlTest)
#include "WatcherControlTest.moc"
