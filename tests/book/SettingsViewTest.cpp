// The settings view through the real frame and widgets over a real data.db: the form and the
// configuration row, saving, and a start refused for a missing message store. Starting and
// stopping the real watcher is WatcherControlTest.

#include "BookTestSupport.h"
#include "PhoneStoreTool.h"
#include "TraceCapture.h"

#include "book/CQuilletConfigView.h"
#include "book/CQuilletView.h"
#include "book/MenuTable.h"
#include "book/PictureButton.h"
#include "companion/CompanionProcess.h"
#include "store/CardTables.h"
#include "store/ExpenseDAO.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <sqlite3.h>

#ifndef QUILLET_SCREENSHOT_DIR
#error "QUILLET_SCREENSHOT_DIR names the folder the screenshots go to"
#endif

namespace {

const QString kStartFailed = QStringLiteral("SMS분석기 실행에\r\n실패하였습니다.");

bool execute(const TestDataDb& dataDb, const QString& sql)
{
    sqlite3* db = nullptr;
    const bool done = sqlite3_open(QDir(dataDb.folder()).filePath("data.db").toUtf8().constData(), &db) == SQLITE_OK
                      && sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

// The configuration row as stored: {autoRunType, deviceType}, or {-1, -1} without one.
QPair<int, int> storedConfiguration(const TestDataDb& dataDb)
{
    QPair<int, int> row{-1, -1};
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_open(QDir(dataDb.folder()).filePath("data.db").toUtf8().constData(), &db) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT autoRunType, deviceType FROM configuration", -1, &select, nullptr) == SQLITE_OK
        && sqlite3_step(select) == SQLITE_ROW)
        row = {sqlite3_column_int(select, 0), sqlite3_column_int(select, 1)};
    sqlite3_finalize(select);
    sqlite3_close(db);
    return row;
}

// The stored option of today's card texts: -1 when data.db has none (no table or no row).
int storedTodaysFormats(const TestDataDb& dataDb)
{
    int value = -1;
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_open(QDir(dataDb.folder()).filePath("data.db").toUtf8().constData(), &db) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT value FROM preference WHERE name = 'messageFormats'", -1, &select, nullptr) == SQLITE_OK
        && sqlite3_step(select) == SQLITE_ROW)
        value = sqlite3_column_int(select, 0);
    sqlite3_finalize(select);
    sqlite3_close(db);
    return value;
}

CQuilletConfigView* openSettings(BookUnderTest& book)
{
    book.frame.RouteCommand(kCommandOpenSettings);
    return qobject_cast<CQuilletConfigView*>(book.frame.ActiveView());
}

} // namespace

class SettingsViewTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void theFormShowsTheStoredConfiguration_data();
    void theFormShowsTheStoredConfiguration();
    void saveWritesTheFormAndSaysHowItWent();
    void todaysFormatsBoxShowsAndSavesTheOption();
    void cardAppsFieldComesWithTodaysFormatsAndTakesOnlyAppsTheLinkCanUse();
    void paymentDaysAreTheIssuersAndAreSavedWithTheSettings();
    void startWithoutTheDevicesMessageStoreIsRefused_data();
    void startWithoutTheDevicesMessageStoreIsRefused();
    void drawsAPictureOfTheViewForAPersonToLookAt();
};

void SettingsViewTest::init()
{
    // The view asks the process list whether the watcher runs; these cases need it stopped.
    if (IsProcessRunning(kWatcherExeName))
        QSKIP("a QuilletWatch of this user is running");
}

void SettingsViewTest::theFormShowsTheStoredConfiguration_data()
{
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<int>("deviceRow");
    QTest::addColumn<bool>("autoRun");
    QTest::addColumn<QString>("trace");
    QTest::newRow("restart on, T*OMNIA II") << "UPDATE configuration SET autoRunType = 0, deviceType = 1" << 1 << true << "";
    QTest::newRow("restart off, T*OMNIA") << "UPDATE configuration SET autoRunType = 1, deviceType = 0" << 0 << false << "";
    QTest::newRow("any other autoRunType is off") << "UPDATE configuration SET autoRunType = 7" << 1 << false << "";
    QTest::newRow("no row") << "DELETE FROM configuration" << 1 << false << "";
    QTest::newRow("no table") << "DROP TABLE configuration" << 1 << false << "";
    // The same device as for a configuration that cannot be read.
    QTest::newRow("deviceType outside the table")
        << "UPDATE configuration SET autoRunType = 0, deviceType = 2" << 1 << true
        << "deviceType 2 is no phone model: T*OMNIA II selected";
    QTest::newRow("negative deviceType") << "UPDATE configuration SET deviceType = -1" << 1 << false
                                        << "deviceType -1 is no phone model: T*OMNIA II selected";
}

void SettingsViewTest::theFormShowsTheStoredConfiguration()
{
    QFETCH(QString, configuration);
    QFETCH(int, deviceRow);
    QFETCH(bool, autoRun);
    QFETCH(QString, trace);
    TestDataDb dataDb;
    QVERIFY(execute(dataDb, configuration));
    BookUnderTest book(dataDb);
    TraceCapture traces;
    CQuilletConfigView* view = openSettings(book);
    QVERIFY(view);
    QCOMPARE(book.frame.CurrentMenuId(), int(kMenuSettings));

    const QComboBox* devices = findWidget<QComboBox>(*view, "deviceList");
    QCOMPARE(devices->count(), 2);
    QCOMPARE(devices->itemText(0), QStringLiteral("T*OMNIA"));
    QCOMPARE(devices->itemText(1), QStringLiteral("T*OMNIA II"));
    QCOMPARE(devices->currentIndex(), deviceRow);
    QCOMPARE(findWidget<QCheckBox>(*view, "autoRunCheck")->isChecked(), autoRun);
    if (!trace.isEmpty())
        QVERIFY(traces.contains(trace.toStdU16String()));
    QCOMPARE(findWidget<QLabel>(*view, "analyzerStatus")->text(), QStringLiteral("중지됨"));
    QCOMPARE(findWidget<PictureButton>(*view, "analyzerButton")->picture().words, QStringList{"시작"});
    QVERIFY(book.prompter.prompts.empty());

    // A number outside the device table is saved as the device the form showed.
    if (!trace.isEmpty()) {
        book.frame.RouteCommand(kCommandSaveSettings);
        QCOMPARE(storedConfiguration(dataDb).second, deviceRow);
    }
}

void SettingsViewTest::saveWritesTheFormAndSaysHowItWent()
{
    TestDataDb dataDb;
    QVERIFY(execute(dataDb, "UPDATE configuration SET autoRunType = 0, deviceType = 1"));
    BookUnderTest book(dataDb);
    CQuilletConfigView* view = openSettings(book);
    QVERIFY(view);

    // Unchanged: the same values again.
    book.frame.RouteCommand(kCommandSaveSettings);
    QCOMPARE(storedConfiguration(dataDb), qMakePair(0, 1));
    QCOMPARE(book.prompter.prompts, (std::vector<Prompt>{{kStatusLineCaption, "설정이 저장되었습니다."}}));

    // The user's choices, through the widgets.
    QComboBox* devices = findWidget<QComboBox>(*view, "deviceList");
    QCheckBox* autoRun = findWidget<QCheckBox>(*view, "autoRunCheck");
    devices->setCurrentIndex(0);
    QTest::mouseClick(autoRun, Qt::LeftButton, {}, QPoint(8, autoRun->height() / 2));
    QVERIFY(!autoRun->isChecked());
    book.frame.RouteCommand(kCommandSaveSettings);
    QCOMPARE(storedConfiguration(dataDb), qMakePair(1, 0));
    QCOMPARE(book.prompter.prompts.back(), (Prompt{kStatusLineCaption, "설정이 저장되었습니다."}));
    QCOMPARE(book.frame.ActiveView(), static_cast<QWidget*>(view));

    // A refused write is an error, never a success, and the form keeps the choices.
    QVERIFY(execute(dataDb, "CREATE TRIGGER refuse BEFORE UPDATE ON configuration "
                            "BEGIN SELECT raise(abort, 'refused'); END"));
    devices->setCurrentIndex(1);
    book.frame.RouteCommand(kCommandSaveSettings);
    QCOMPARE(book.prompter.prompts.back(), (Prompt{"오류", "설정 저장에\r\n실패하였습니다."}));
    QCOMPARE(storedConfiguration(dataDb), qMakePair(1, 0));
    QCOMPARE(devices->currentIndex(), 1);
    QCOMPARE(book.frame.ActiveView(), static_cast<QWidget*>(view));

    // Without a configuration row the update changes nothing: that is no save either.
    QVERIFY(execute(dataDb, "DROP TRIGGER refuse; DELETE FROM configuration"));
    book.frame.RouteCommand(kCommandSaveSettings);
    QCOMPARE(book.prompter.prompts.back(), (Prompt{"오류", "설정 저장에\r\n실패하였습니다."}));
    QCOMPARE(storedConfiguration(dataDb), qMakePair(-1, -1));

    // "닫기" asks first, since data.db did not take the form's choices, and saves nothing.
    book.prompter.answerNext(true);
    book.frame.RouteCommand(kCommandCloseSettings);
    QCOMPARE(book.frame.ActiveView(), static_cast<QWidget*>(book.frame.ListView()));
    QCOMPARE(book.prompter.prompts.size(), std::size_t(5));
    QCOMPARE(book.prompter.prompts.back().text, QStringLiteral("작성 중인 내용을 저장하지 않고 닫으시겠습니까?"));
    QCOMPARE(storedConfiguration(dataDb), qMakePair(-1, -1));
}

void SettingsViewTest::todaysFormatsBoxShowsAndSavesTheOption()
{
    TestDataDb dataDb;
    BookUnderTest book(dataDb);
    CQuilletConfigView* view = openSettings(book);
    QVERIFY(view);
    QCheckBox* box = findWidget<QCheckBox>(*view, "currentFormatsCheck");
    QCOMPARE(box->text(), QStringLiteral("최신 카드문자 형식 인식"));
    QVERIFY2(box->geometry().top() > findWidget<QCheckBox>(*view, "autoRunCheck")->geometry().bottom(),
             "below the automatic-display box");
    QVERIFY(!box->isChecked());

    // Saving with the box off adds nothing to a data.db that has no option.
    book.frame.RouteCommand(kCommandSaveSettings);
    QCOMPARE(storedTodaysFormats(dataDb), -1);

    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QVERIFY(box->isChecked());
    book.frame.RouteCommand(kCommandSaveSettings);
    QCOMPARE(book.prompter.prompts.back(), (Prompt{kStatusLineCaption, "설정이 저장되었습니다."}));
    QCOMPARE(storedTodaysFormats(dataDb), 1);

    // The view shows the stored option when it is opened again.
    book.frame.RouteCommand(kCommandCloseSettings);
    view = openSettings(book);
    box = findWidget<QCheckBox>(*view, "currentFormatsCheck");
    QVERIFY(box->isChecked());
    box->setChecked(false);
    book.frame.RouteCommand(kCommandSaveSettings);
    QCOMPARE(storedTodaysFormats(dataDb), 0);

    // A refused write is the error notice, and the option stays as it was stored.
    QVERIFY(execute(dataDb, "CREATE TRIGGER refuse BEFORE INSERT ON preference "
                            "BEGIN SELECT raise(abort, 'refused'); END"));
    box->setChecked(true);
    book.frame.RouteCommand(kCommandSaveSettings);
    QCOMPARE(book.prompter.prompts.back(), (Prompt{"오류", "설정 저장에\r\n실패하였습니다."}));
    QCOMPARE(storedTodaysFormats(dataDb), 0);
}

// The card apps whose notifications the live link takes: hidden (the 2010 form) until today's
// formats are on; an app the link could not use is named and nothing of the form is saved.
void SettingsViewTest::cardAppsFieldComesWithTodaysFormatsAndTakesOnlyAppsTheLinkCanUse()
{
    TestDataDb dataDb;
    BookUnderTest book(dataDb);
    CQuilletConfigView* view = openSettings(book);
    QVERIFY(view);
    QCheckBox* box = findWidget<QCheckBox>(*view, "currentFormatsCheck");
    QLineEdit* apps = findWidget<QLineEdit>(*view, "notificationAppsEdit");
    QVERIFY(!apps->isVisibleTo(view));
    box->setChecked(true);
    QVERIFY(apps->isVisibleTo(view));

    apps->setText(QStringLiteral("KB Pay, 카카오톡"));
    book.frame.RouteCommand(kCommandSaveSettings);
    QCOMPARE(book.prompter.prompts.back(),
             (Prompt{"오류", "모르는 카드 앱입니다:\r\n카카오톡\r\n\"앱이름=문자번호\"로\r\n적어 주십시오."}));
    QCOMPARE(storedTodaysFormats(dataDb), -1);

    apps->setText(QStringLiteral("KB Pay, 토스=1599-4905"));
    book.frame.RouteCommand(kCommandSaveSettings);
    QCOMPARE(book.prompter.prompts.back(), (Prompt{kStatusLineCaption, "설정이 저장되었습니다."}));
    book.frame.RouteCommand(kCommandCloseSettings);
    view = openSettings(book);
    QCOMPARE(findWidget<QLineEdit>(*view, "notificationAppsEdit")->text(), QStringLiteral("KB Pay, 토스=1599-4905"));
}

// A credit card's payment day, chosen among the days its issuer offers; check cards have none.
void SettingsViewTest::paymentDaysAreTheIssuersAndAreSavedWithTheSettings()
{
    TestDataDb dataDb;
    BookUnderTest book(dataDb);
    CQuilletConfigView* view = openSettings(book);
    QVERIFY(view);
    auto* cards = findWidget<QComboBox>(*view, "paymentCardList");
    auto* days = findWidget<QComboBox>(*view, "paymentDayList");
    QVERIFY(cards->findText(QStringLiteral("롯데카드")) >= 0);
    QCOMPARE(cards->findText(QStringLiteral("KB체크")), -1);
    cards->setCurrentIndex(cards->findText(QStringLiteral("롯데카드")));
    QStringList offered;
    for (int i = 0; i < days->count(); ++i)
        offered << days->itemText(i);
    QCOMPARE(offered.join(u' '), QStringLiteral("없음 1일 5일 7일 10일 14일 15일 17일 20일 21일 22일 23일 24일 25일"));
    QCOMPARE(days->currentText(), QStringLiteral("없음"));

    days->setCurrentIndex(days->findText(QStringLiteral("14일")));
    emit days->activated(days->currentIndex());
    QVERIFY(view->HasUnsavedInput());
    book.frame.RouteCommand(kCommandSaveSettings);
    QCOMPARE(book.prompter.prompts.back(), (Prompt{kStatusLineCaption, "설정이 저장되었습니다."}));
    QVERIFY(!view->HasUnsavedInput());
    {
        ExpenseDAO store(dataDb.path());
        QVERIFY(store.open());
        const auto settings = CardTables(store).settings();
        QVERIFY(settings && settings->contains(3));
        QCOMPARE(settings->at(3).paymentDay.value_or(0), 14);
        store.close();
    }

    book.frame.RouteCommand(kCommandCloseSettings);
    view = openSettings(book);
    cards = findWidget<QComboBox>(*view, "paymentCardList");
    cards->setCurrentIndex(cards->findText(QStringLiteral("롯데카드")));
    QCOMPARE(findWidget<QComboBox>(*view, "paymentDayList")->currentText(), QStringLiteral("14일"));
}

void SettingsViewTest::startWithoutTheDevicesMessageStoreIsRefused_data()
{
    QTest::addColumn<int>("chosenDevice");
    QTest::addColumn<int>("storeOfDevice"); // -1: no store at all
    QTest::newRow("no store") << 1 << -1;
    QTest::newRow("only the other device's store") << 0 << 1;
}

void SettingsViewTest::startWithoutTheDevicesMessageStoreIsRefused()
{
    QFETCH(int, chosenDevice);
    QFETCH(int, storeOfDevice);
    TestDataDb dataDb;
    qputenv("QUILLET_DEVICE_ROOT", dataDb.folder().toUtf8());
    PhoneStoreTool tool;
    if (storeOfDevice >= 0)
        QVERIFY(tool.create(PhoneStoreTool::volumeUnder(dataDb.folder(), storeOfDevice)));
    BookUnderTest book(dataDb);
    CQuilletConfigView* view = openSettings(book);
    QVERIFY(view);
    findWidget<QComboBox>(*view, "deviceList")->setCurrentIndex(chosenDevice);
    findWidget<QCheckBox>(*view, "autoRunCheck")->setChecked(true);

    TraceCapture traces;
    PictureButton* button = findWidget<PictureButton>(*view, "analyzerButton");
    QTest::mouseClick(button, Qt::LeftButton);
    qunsetenv("QUILLET_DEVICE_ROOT");

    const QString expectedPath = PhoneStoreTool::volumeUnder(dataDb.folder(), chosenDevice);
    QVERIFY(traces.contains(QStringLiteral("SMS DB PATH : %1").arg(expectedPath).toStdU16String()));
    QCOMPARE(book.prompter.prompts, (std::vector<Prompt>{{"알림", kStartFailed}}));
    QVERIFY(!view->IsAnalyzerRunning());
    QCOMPARE(findWidget<QLabel>(*view, "analyzerStatus")->text(), QStringLiteral("중지됨"));
    QCOMPARE(button->picture().words, QStringList{"시작"});
    QVERIFY(!IsProcessRunning(kWatcherExeName));
    // The form was written all the same.
    QCOMPARE(storedConfiguration(dataDb), qMakePair(0, chosenDevice));
}

// A picture maker, not a check: what the view shows is checked above.
void SettingsViewTest::drawsAPictureOfTheViewForAPersonToLookAt()
{
    TestDataDb dataDb;
    QVERIFY(execute(dataDb, "UPDATE configuration SET autoRunType = 0, deviceType = 1"));
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    QVERIFY(openSettings(book));
    const QDir folder(QStringLiteral(QUILLET_SCREENSHOT_DIR));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    const QString file = folder.filePath(QStringLiteral("book-settings-view.png"));
    QVERIFY(book.frame.grab().save(file));
    qInfo("picture: %s", qPrintable(file));
}

QTEST_MAIN(SettingsViewTest)
#include "SettingsViewTest.moc"
