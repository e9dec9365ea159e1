// The frame: its menu bar, the refusals of the list's open commands, the way back to the list
// after a change, and the end of the program.

#include "BookTestSupport.h"
#include "TraceCapture.h"

#include "book/CQuilletAddView.h"
#include "book/CQuilletView.h"
#include "book/MenuTable.h"
#include "platform/DevicePath.h"
#include "platform/ShowMode.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QtTest>

namespace {

const QDateTime kNow(QDate(2010, 3, 2), QTime(13, 30, 0));
const QString kSummaryNotice = QStringLiteral("요약정보에는\r\n상세정보가 제공되지않습니다");
const QString kSelectNotice = QStringLiteral("항목를 선택하세요.");

QStringList listTexts(const QTableView& list)
{
    QStringList texts;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        for (int column = 0; column < list.model()->columnCount(); ++column)
            texts << list.model()->index(row, column).data().toString();
    return texts;
}

int selectedRow(const QTableView& list)
{
    const QModelIndexList rows = list.selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.front().row() : -1;
}

void switchToDetailMode(const CMainFrame& frame)
{
    QTest::mouseClick(findWidget<QCheckBox>(frame, "summaryCheck"), Qt::LeftButton);
}

} // namespace

class FrameTest : public QObject {
    Q_OBJECT

private slots:
    void init() { clock_ = std::make_unique<PinnedClock>(kNow); }
    void cleanup() { clock_.reset(); }

    void showsTheListsMenuBar();
    void summaryModeRefusesDetailAndEntry_data();
    void summaryModeRefusesDetailAndEntry();
    void detailNeedsASelectedExpense();
    void settingsAndImportOpenInEitherModeAndClose_data();
    void settingsAndImportOpenInEitherModeAndClose();
    void returnToListKeepsTheUsersPlace();
    void exitAsksFirst();
    void showModeSixStartsMinimized_data();
    void showModeSixStartsMinimized();

private:
    std::unique_ptr<PinnedClock> clock_;
};

void FrameTest::showsTheListsMenuBar()
{
    TestDataDb dataDb;
    QVERIFY(dataDb.isValid());
    BookUnderTest book(dataDb);
    QCOMPARE(book.frame.windowTitle(), QStringLiteral("퀼렛"));
    QCOMPARE(book.frame.width(), 480);
    QCOMPARE(book.frame.CurrentMenuId(), int(kMenuList));

    // Two top-level items: the pop-up "메뉴" and the command "종료".
    const QList<QAction*> topLevel = book.frame.menuBar()->actions();
    QCOMPARE(topLevel.size(), 2);
    QVERIFY(topLevel[0]->menu());
    QCOMPARE(topLevel[0]->text(), QStringLiteral("메뉴"));
    QStringList popupItems;
    for (const QAction* action : topLevel[0]->menu()->actions())
        popupItems << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(popupItems, QStringList({"상세보기", "지출그래프", "-", "내용추가", "지난내용반영", "-", "환경설정"}));
    QCOMPARE(topLevel[1]->text(), QStringLiteral("종료"));
    QCOMPARE(topLevel[1]->data().toInt(), int(kCommandExit));
    QCOMPARE(commandAction(book.frame, kCommandOpenDetail)->data().toInt(), int(kCommandOpenDetail));
}

void FrameTest::summaryModeRefusesDetailAndEntry_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("상세보기") << int(kCommandOpenDetail);
    QTest::newRow("내용추가") << int(kCommandOpenEntry);
}

void FrameTest::summaryModeRefusesDetailAndEntry()
{
    QFETCH(int, command);
    TestDataDb dataDb;
    QVERIFY(dataDb.add("2010-03-01 10:00:00", 4, 1000, "가게"));
    BookUnderTest book(dataDb);
    const QTableView* list = findWidget<QTableView>(book.frame, "expenseList");
    const QStringList before = listTexts(*list);

    QVERIFY(runCommand(book.frame, command));
    QCOMPARE(book.prompter.prompts, std::vector<Prompt>({{QStringLiteral("알림"), kSummaryNotice}}));
    QCOMPARE(book.frame.ActiveView(), static_cast<QWidget*>(book.frame.ListView()));
    QCOMPARE(listTexts(*list), before);
}

void FrameTest::detailNeedsASelectedExpense()
{
    TestDataDb dataDb;
    QVERIFY(dataDb.add("2010-03-01 10:00:00", 4, 1000, "가게"));
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    findWidget<QDateEdit>(book.frame, "fromDate")->setDate(QDate(2005, 1, 1));
    findWidget<QDateEdit>(book.frame, "toDate")->setDate(QDate(2005, 12, 31));
    switchToDetailMode(book.frame);
    QTableView* list = findWidget<QTableView>(book.frame, "expenseList");
    QCOMPARE(list->model()->rowCount(), 1); // the empty-result row

    // Through the menu and by a double-click on the placeholder row.
    QVERIFY(runCommand(book.frame, kCommandOpenDetail));
    const QPoint placeholder = list->visualRect(list->model()->index(0, 1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, placeholder);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, placeholder);
    QCOMPARE(book.prompter.prompts, std::vector<Prompt>({{QStringLiteral("알림"), kSelectNotice},
                                                         {QStringLiteral("알림"), kSelectNotice}}));

    // "내용추가" needs no selection: the selected id (-1) is only traced and the entry opens.
    book.prompter.prompts.clear();
    TraceCapture traces;
    QVERIFY(runCommand(book.frame, kCommandOpenEntry));
    QVERIFY(book.prompter.prompts.empty());
    QVERIFY(traces.contains(u"ExpenseId: -1"));
    QVERIFY(qobject_cast<CQuilletAddView*>(book.frame.ActiveView()));
    QCOMPARE(book.frame.CurrentMenuId(), int(kMenuEntry));
}

void FrameTest::settingsAndImportOpenInEitherModeAndClose_data()
{
    QTest::addColumn<int>("openCommand");
    QTest::addColumn<QString>("viewName");
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("closeCommand");
    QTest::addColumn<bool>("closeRefreshes");
    QTest::newRow("지난내용반영") << int(kCommandImport) << "importView" << int(kMenuImport)
                                  << int(kCommandCloseImport) << true;
    QTest::newRow("환경설정") << int(kCommandOpenSettings) << "settingsView" << int(kMenuSettings)
                              << int(kCommandCloseSettings) << false;
    QTest::newRow("지출그래프") << int(kCommandOpenChart) << "chartView" << int(kMenuChart)
                                << int(kCommandCloseChart) << false;
}

void FrameTest::settingsAndImportOpenInEitherModeAndClose()
{
    QFETCH(int, openCommand);
    QFETCH(QString, viewName);
    QFETCH(int, menu);
    QFETCH(int, closeCommand);
    QFETCH(bool, closeRefreshes);
    PinnedClock clock(QDateTime(QDate(2010, 3, 5), QTime(12, 0)));
    TestDataDb dataDb;
    // No phone store there: the import lists nothing.
    setDeviceRoot(dataDb.folder().toStdU16String());
    QVERIFY(dataDb.add("2010-03-01 10:00:00", 4, 1000, "가게"));
    BookUnderTest book(dataDb);
    const QTableView* list = findWidget<QTableView>(book.frame, "expenseList");

    // Summary mode first (no summary check for these two), then detail mode.
    QWidget* earlierView = nullptr;
    for (const bool detail : {false, true}) {
        if (detail)
            switchToDetailMode(book.frame);
        const QStringList before = listTexts(*list);
        QVERIFY(runCommand(book.frame, openCommand));
        QWidget* view = book.frame.ActiveView();
        QCOMPARE(view->objectName(), viewName);
        QVERIFY(view != earlierView);
        earlierView = view;
        QCOMPARE(book.frame.CurrentMenuId(), menu);

        // An expense stored meanwhile shows after "닫기" only where closing re-runs the query.
        QVERIFY(dataDb.add(detail ? "2010-03-03 10:00:00" : "2010-03-02 10:00:00", 4, 2000, "새가게"));
        QVERIFY(runCommand(book.frame, closeCommand));
        QCOMPARE(book.frame.ActiveView(), static_cast<QWidget*>(book.frame.ListView()));
        QCOMPARE(book.frame.CurrentMenuId(), int(kMenuList));
        QCOMPARE(listTexts(*list) != before, closeRefreshes);
    }
    QVERIFY(book.prompter.prompts.empty());
    setDeviceRoot({});
}

void FrameTest::returnToListKeepsTheUsersPlace()
{
    TestDataDb dataDb;
    QVERIFY(dataDb.add("2010-03-01 10:00:00", 4, 1000, "하나"));
    QVERIFY(dataDb.add("2010-02-01 10:00:00", 4, 2000, "둘"));
    QVERIFY(dataDb.add("2010-01-01 10:00:00", 4, 3000, "셋"));
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    switchToDetailMode(book.frame);
    QTableView* list = findWidget<QTableView>(book.frame, "expenseList");
    CQuilletView* view = book.frame.ListView();

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 1)).center());
    const int chosenId = view->GetSelectedExpenseId();
    QCOMPARE(list->model()->index(1, 2).data().toString(), QStringLiteral("둘"));

    // A newer expense arrives: after the change the list runs again and the same expense is
    // selected, now one row further down.
    QVERIFY(dataDb.add("2010-03-02 08:00:00", 4, 500, "넷"));
    book.frame.ReturnToListAfterChange();
    QCOMPARE(list->model()->rowCount(), 4);
    QCOMPARE(selectedRow(*list), 2);
    QCOMPARE(view->GetSelectedExpenseId(), chosenId);
    QCOMPARE(book.frame.CurrentMenuId(), int(kMenuList));

    // The selected expense is gone: the first row of the new result is selected.
    QVERIFY(book.document.removeExpense(chosenId));
    book.frame.ReturnToListAfterChange();
    QCOMPARE(list->model()->rowCount(), 3);
    QCOMPARE(selectedRow(*list), 0);
}

void FrameTest::exitAsksFirst()
{
    TestDataDb dataDb;
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    const Prompt question{QStringLiteral("확인"), QStringLiteral("종료하시겠습니까?")};

    book.prompter.answerNext(false);
    QVERIFY(runCommand(book.frame, kCommandExit));
    QCOMPARE(book.prompter.prompts, std::vector<Prompt>({question}));
    QVERIFY(book.frame.isVisible());

    book.prompter.answerNext(true);
    QVERIFY(runCommand(book.frame, kCommandExit));
    QCOMPARE(book.prompter.prompts, std::vector<Prompt>({question, question}));
    QVERIFY(!book.frame.isVisible());
    QCOMPARE(book.prompter.unansweredQuestions, 0);
}

void FrameTest::showModeSixStartsMinimized_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("set");
    QTest::addColumn<int>("mode");
    QTest::newRow("unset") << QByteArray() << false << int(kShowModeNormal);
    QTest::newRow("minimize") << QByteArray("6") << true << 6;
    QTest::newRow("normal") << QByteArray("1") << true << 1;
    QTest::newRow("empty") << QByteArray("") << true << int(kShowModeNormal);
    QTest::newRow("not a number") << QByteArray("6x") << true << int(kShowModeNormal);
    QTest::newRow("huge") << QByteArray("99999999999999999999") << true << int(kShowModeNormal);
}

void FrameTest::showModeSixStartsMinimized()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, set);
    QFETCH(int, mode);
    if (set)
        qputenv("QUILLET_SHOW_MODE", value);
    else
        qunsetenv("QUILLET_SHOW_MODE");
    QCOMPARE(startupShowMode(), mode);
    qunsetenv("QUILLET_SHOW_MODE");
}

QTEST_MAIN(FrameTest)
#include "FrameTest.moc"
