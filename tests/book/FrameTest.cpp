// The frame: its menu bar, the refusals of the list's open commands, the way back to the list
// after a change, and the end of the program.

#include "BookTestSupport.h"
#include "TraceCapture.h"

#include "book/CQuilletAddView.h"
#include "book/CQuilletView.h"
#include "book/MenuTable.h"
#include "book/QtMessagePrompter.h"
#include "platform/DevicePath.h"
#include "platform/ShowMode.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QMessageBox>
#include <QTableView>
#include <QtTest>
#include <sqlite3.h>

namespace {

// The time that init pins for each test. Expenses dated 1 March 2010 lie one day before it, which
// keeps the results independent of the day the tests run.
const QDateTime kNow(QDate(2010, 3, 2), QTime(13, 30, 0));
// Compared as exact text, so the \r\n inside the message counts too.
const QString kSummaryNotice = QStringLiteral("요약정보에는\r\n상세정보가 제공되지않습니다");
const QString kSelectNotice = QStringLiteral("항목를 선택하세요.");

// Flattens the list row by row into its displayed texts. Comparing two such snapshots shows
// whether the list was filled differently in between, whichever mode it is in.
QStringList listTexts(const QTableView& list)
{
    QStringList texts;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        for (int column = 0; column < list.model()->columnCount(); ++column)
            texts << list.model()->index(row, column).data().toString();
    return texts;
}

// Gives -1 both for no selection and for several selected rows, so a comparison with a row number
// also proves that exactly one row is selected.
int selectedRow(const QTableView& list)
{
    const QModelIndexList rows = list.selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.front().row() : -1;
}

// The book starts in summary mode, and this clicks the check box as a user would. The click
// toggles, so call it once per book; a second call would switch back.
void switchToDetailMode(const CMainFrame& frame)
{
    QTest::mouseClick(findWidget<QCheckBox>(frame, "summaryCheck"), Qt::LeftButton);
}

} // namespace

// Drives the main frame through its menu commands and checks what a user would notice: the view in
// front, the current menu, the list's contents and the questions asked. Most tests fill a
// TestDataDb, build a BookUnderTest on it, send commands with runCommand and read the recorded
// prompts. The tests about an unusable data file build the document and frame themselves, since
// they need a path of their own. The clock is pinned around each test, and answers to questions
// must be queued before the command that asks them.
class FrameTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and each table row, and cleanup afterwards even when a
    // check failed, so a pinned clock does not leak into the next run.
    void init() { clock_ = std::make_unique<PinnedClock>(kNow); }
    void cleanup() { clock_.reset(); }

    void showsTheListsMenuBar();
    void everyMenuShowsItsItemsInOrder_data();
    void everyMenuShowsItsItemsInOrder();
    void summaryModeRefusesDetailAndEntry_data();
    void summaryModeRefusesDetailAndEntry();
    void detailNeedsASelectedExpense();
    void settingsAndImportOpenInEitherModeAndClose_data();
    void settingsAndImportOpenInEitherModeAndClose();
    void returnToListKeepsTheUsersPlace();
    void exitAsksFirst();
    void closingTheWindowAsksAsExitDoes();
    void anUnusableDataDbIsToldOnceAtStart_data();
    void anUnusableDataDbIsToldOnceAtStart();
    void aLongDataDbPathWrapsInTheNotice();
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
    // The list's menu is current from the start, before any command has run.
    QCOMPARE(book.frame.CurrentMenuId(), int(kMenuList));

    // Two top-level items: the pop-up "메뉴" and the command "종료".
    const QList<QAction*> topLevel = book.frame.menuBar()->actions();
    QCOMPARE(topLevel.size(), 2);
    QVERIFY(topLevel[0]->menu());
    QCOMPARE(topLevel[0]->text(), QStringLiteral("메뉴"));
    QStringList popupItems;
    // A separator has no text of its own to compare, so it is written as "-" to keep its place in
    // the order.
    for (const QAction* action : topLevel[0]->menu()->actions())
        popupItems << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(popupItems, QStringList({"상세보기", "지출그래프", "카드 청구", "-", "내용추가", "지난내용반영", "휴지통", "분류 규칙", "미인식 문자",
                                      "등록한 형식", "-", "환경설정"}));
    QCOMPARE(topLevel[1]->text(), QStringLiteral("종료"));
    QCOMPARE(topLevel[1]->data().toInt(), int(kCommandExit));
    // The command number is stored in the action's data, which is how the tests find an action and
    // tell it from its neighbours.
    QCOMPARE(commandAction(book.frame, kCommandOpenDetail)->data().toInt(), int(kCommandOpenDetail));
}

void FrameTest::everyMenuShowsItsItemsInOrder_data()
{
    // Each item as "text=command"; "-" for a separator.
    QTest::addColumn<int>("openCommand"); // 0: the list's own menu
    QTest::addColumn<int>("menu");
    QTest::addColumn<QStringList>("popupItems");
    QTest::addColumn<QString>("secondItem");
    // The numbers are spelled out rather than taken from the constants, so renumbering a command
    // fails here even if the code still compiles. 32819 appears here and again in the import menu
    // under another text.
    QTest::newRow("128 list") << 0 << int(kMenuList)
                              << QStringList{"상세보기=32780", "지출그래프=32850", "카드 청구=32940", "-", "내용추가=32803",
                                             "지난내용반영=32819", "휴지통=32860", "분류 규칙=32870",
                                             "미인식 문자=32900", "등록한 형식=32905", "-", "환경설정=32796"}
                              << "종료=32778";
    QTest::newRow("131 detail") << int(kCommandOpenDetail) << int(kMenuDetail)
                                << QStringList{"내용수정=32793", "내용삭제=32794"} << "닫기=32792";
    QTest::newRow("132 settings") << int(kCommandOpenSettings) << int(kMenuSettings) << QStringList{"설정저장=32800"}
                                  << "닫기=32801";
    QTest::newRow("133 entry") << int(kCommandOpenEntry) << int(kMenuEntry) << QStringList{"내용저장=32807"}
                               << "닫기=32809";
    QTest::newRow("160 import") << int(kCommandImport) << int(kMenuImport)
                                << QStringList{"전체선택=32826", "전체선택해제=32827", "선택내용반영=32819"}
                                << "닫기=32821";
    QTest::newRow("180 trash") << int(kCommandOpenTrash) << int(kMenuTrash)
                               << QStringList{"복원=32861", "비우기=32862"} << "닫기=32863";
    QTest::newRow("200 unrecognised") << int(kCommandOpenUnrecognised) << int(kMenuUnrecognised)
                                      << QStringList{"지출로 기록=32901", "형식 등록=32902", "무시=32903", "-",
                                                     "최신 형식 켜고 저장=32906", "무시한 문자=32907"}
                                      << "닫기=32904";
    QTest::newRow("220 layouts") << int(kCommandOpenLayouts) << int(kMenuLayouts)
                                 << QStringList{"이름변경=32920", "삭제=32921"} << "닫기=32922";
    QTest::newRow("230 card bills") << int(kCommandOpenCardBills) << int(kMenuCardBills)
                                    << QStringList{"상세보기=32941", "새로고침=32942"} << "닫기=32943";
    QTest::newRow("170 chart") << int(kCommandOpenChart) << int(kMenuChart)
                               << QStringList{"상세보기=32851", "새로고침=32852", "-", "카드별 보기=32854",
                                              "분류별 보기=32855"}
                               << "닫기=32853";
    QTest::newRow("190 rules") << int(kCommandOpenRules) << int(kMenuRules)
                               << QStringList{"규칙추가=32871", "규칙수정=32872", "규칙삭제=32873", "-",
                                              "가맹점 삭제=32874", "-", "규칙 다시 적용=32875"}
                               << "닫기=32876";
}

void FrameTest::everyMenuShowsItsItemsInOrder()
{
    QFETCH(int, openCommand);
    QFETCH(int, menu);
    QFETCH(QStringList, popupItems);
    QFETCH(QString, secondItem);
    TestDataDb dataDb;
    // One expense is needed for the detail row of the table: its command must have something to
    // open.
    QVERIFY(dataDb.add("2010-03-01 10:00:00", 4, 1000, "가게"));
    BookUnderTest book(dataDb);
    // Needed for the detail and entry rows, because summary mode refuses both commands.
    switchToDetailMode(book.frame);
    // For 0 nothing is opened and the list's own menu is checked as it stands.
    if (openCommand != 0)
        QVERIFY(runCommand(book.frame, openCommand));
    QCOMPARE(book.frame.CurrentMenuId(), menu);

    // Builds the same "text=command" form as the table, so the text, the number and the position
    // of an item are checked in one comparison.
    auto itemText = [](const QAction* action) {
        return action->isSeparator() ? QStringLiteral("-")
                                     : QStringLiteral("%1=%2").arg(action->text()).arg(action->data().toInt());
    };
    const QList<QAction*> topLevel = book.frame.menuBar()->actions();
    QCOMPARE(topLevel.size(), 2);
    QVERIFY(topLevel[0]->menu());
    QCOMPARE(topLevel[0]->text(), QStringLiteral("메뉴"));
    QStringList shown;
    for (const QAction* action : topLevel[0]->menu()->actions())
        shown << itemText(action);
    QCOMPARE(shown, popupItems);
    // The second top-level item must be a plain command; a pop-up there would need one more tap to
    // close the view.
    QVERIFY(!topLevel[1]->menu());
    QCOMPARE(itemText(topLevel[1]), secondItem);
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
    // Taken before the command, to prove below that a refusal leaves the list as it was.
    const QStringList before = listTexts(*list);

    // runCommand returns true although the command is refused, so its result does not tell whether
    // a view opened. The prompt and the active view checked next do.
    QVERIFY(runCommand(book.frame, command));
    // Compares the whole record, so a second notice would fail as well as a missing one.
    QCOMPARE(book.prompter.prompts, std::vector<Prompt>({{QStringLiteral("알림"), kSummaryNotice}}));
    // The cast gives both sides the same type, which QCOMPARE requires.
    QCOMPARE(book.frame.ActiveView(), static_cast<QWidget*>(book.frame.ListView()));
    QCOMPARE(listTexts(*list), before);
}

void FrameTest::detailNeedsASelectedExpense()
{
    TestDataDb dataDb;
    QVERIFY(dataDb.add("2010-03-01 10:00:00", 4, 1000, "가게"));
    BookUnderTest book(dataDb);
    book.frame.show();
    // The clicks further down are aimed at row positions, so the window has to be shown and laid
    // out first.
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    // The stored expense is from 2010, so a range within 2005 finds nothing and leaves the list
    // with its placeholder.
    findWidget<QDateEdit>(book.frame, "fromDate")->setDate(QDate(2005, 1, 1));
    findWidget<QDateEdit>(book.frame, "toDate")->setDate(QDate(2005, 12, 31));
    switchToDetailMode(book.frame);
    QTableView* list = findWidget<QTableView>(book.frame, "expenseList");
    // An empty result still has one row. Code that takes a row count above zero for a found
    // expense would go wrong here.
    QCOMPARE(list->model()->rowCount(), 1); // the empty-result row

    // Through the menu and by a double-click on the placeholder row.
    QVERIFY(runCommand(book.frame, kCommandOpenDetail));
    // The row's position is taken from the view itself, so the test does not depend on row heights
    // or column widths.
    const QPoint placeholder = list->visualRect(list->model()->index(0, 1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, placeholder);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, placeholder);
    // Two notices in total: one from the menu command and one from the double-click. The single
    // click before it must add none.
    QCOMPARE(book.prompter.prompts, std::vector<Prompt>({{QStringLiteral("알림"), kSelectNotice},
                                                         {QStringLiteral("알림"), kSelectNotice}}));

    // "내용추가" needs no selection: the selected id (-1) is only traced and the entry opens.
    book.prompter.prompts.clear();
    // Must exist before the command runs, as the trace is written while the entry opens.
    TraceCapture traces;
    QVERIFY(runCommand(book.frame, kCommandOpenEntry));
    QVERIFY(book.prompter.prompts.empty());
    QVERIFY(traces.contains(u"ExpenseId: -1"));
    // The cast gives null for a view of another class, so this checks which view is in front and
    // not merely that one is.
    QVERIFY(qobject_cast<CQuilletAddView*>(book.frame.ActiveView()));
    QCOMPARE(book.frame.CurrentMenuId(), int(kMenuEntry));
}

void FrameTest::settingsAndImportOpenInEitherModeAndClose_data()
{
    QTest::addColumn<int>("openCommand");
    QTest::addColumn<QString>("viewName");
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("closeCommand");
    // True where closing must run the list's query again, false where the list must keep showing
    // its earlier result.
    QTest::addColumn<bool>("closeRefreshes");
    QTest::newRow("지난내용반영") << int(kCommandImport) << "importView" << int(kMenuImport)
                                  << int(kCommandCloseImport) << true;
    QTest::newRow("환경설정") << int(kCommandOpenSettings) << "settingsView" << int(kMenuSettings)
                              << int(kCommandCloseSettings) << false;
    QTest::newRow("지출그래프") << int(kCommandOpenChart) << "chartView" << int(kMenuChart)
                                << int(kCommandCloseChart) << false;
    QTest::newRow("휴지통") << int(kCommandOpenTrash) << "trashView" << int(kMenuTrash)
                            << int(kCommandCloseTrash) << true;
    QTest::newRow("미인식 문자") << int(kCommandOpenUnrecognised) << "unrecognisedView" << int(kMenuUnrecognised)
                                 << int(kCommandCloseUnrecognised) << true;
    QTest::newRow("등록한 형식") << int(kCommandOpenLayouts) << "layoutsView" << int(kMenuLayouts)
                                 << int(kCommandCloseLayouts) << false;
}

void FrameTest::settingsAndImportOpenInEitherModeAndClose()
{
    QFETCH(int, openCommand);
    QFETCH(QString, viewName);
    QFETCH(int, menu);
    QFETCH(int, closeCommand);
    QFETCH(bool, closeRefreshes);
    // Pinned later than the clock from init because this test stores an expense dated 3 March,
    // which would lie in the future on 2 March.
    PinnedClock clock(QDateTime(QDate(2010, 3, 5), QTime(12, 0)));
    TestDataDb dataDb;
    // No phone store there: the import lists nothing.
    setDeviceRoot(dataDb.folder().toStdU16String());
    QVERIFY(dataDb.add("2010-03-01 10:00:00", 4, 1000, "가게"));
    BookUnderTest book(dataDb);
    const QTableView* list = findWidget<QTableView>(book.frame, "expenseList");

    // Summary mode first (no summary check for these two), then detail mode.
    QWidget* earlierView = nullptr;
    // Both passes use the same book, so the second also proves that a view can be opened again
    // after it was closed.
    for (const bool detail : {false, true}) {
        if (detail)
            switchToDetailMode(book.frame);
        // Taken after the switch to detail mode; otherwise the change of mode itself would count
        // as a refresh.
        const QStringList before = listTexts(*list);
        QVERIFY(runCommand(book.frame, openCommand));
        QWidget* view = book.frame.ActiveView();
        QCOMPARE(view->objectName(), viewName);
        // The second opening must bring a different view object from the first. In the first pass
        // the comparison is with null and simply proves that a view exists.
        QVERIFY(view != earlierView);
        earlierView = view;
        QCOMPARE(book.frame.CurrentMenuId(), menu);

        // An expense stored meanwhile shows after "닫기" only where closing re-runs the query.
        QVERIFY(dataDb.add(detail ? "2010-03-03 10:00:00" : "2010-03-02 10:00:00", 4, 2000, "새가게"));
        QVERIFY(runCommand(book.frame, closeCommand));
        QCOMPARE(book.frame.ActiveView(), static_cast<QWidget*>(book.frame.ListView()));
        QCOMPARE(book.frame.CurrentMenuId(), int(kMenuList));
        // One comparison covers both directions: a missing refresh fails where true is expected,
        // and an unwanted one where false is.
        QCOMPARE(listTexts(*list) != before, closeRefreshes);
    }
    // Checked after both passes, so neither opening in summary mode nor closing may have shown a
    // notice.
    QVERIFY(book.prompter.prompts.empty());
    // Clears the root set above, which would otherwise still name this test's folder when later
    // tests run.
    setDeviceRoot({});
}

void FrameTest::returnToListKeepsTheUsersPlace()
{
    TestDataDb dataDb;
    // Three different months give a clear order, newest first: rows 0, 1 and 2 hold March,
    // February and January.
    QVERIFY(dataDb.add("2010-03-01 10:00:00", 4, 1000, "하나"));
    QVERIFY(dataDb.add("2010-02-01 10:00:00", 4, 2000, "둘"));
    QVERIFY(dataDb.add("2010-01-01 10:00:00", 4, 3000, "셋"));
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    switchToDetailMode(book.frame);
    QTableView* list = findWidget<QTableView>(book.frame, "expenseList");
    CQuilletView* view = book.frame.ListView();

    // Selects the February expense in the middle, so that neither the first nor the last row can
    // be right by chance.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 1)).center());
    // The id is kept because the row number will not hold: after the next insert the same expense
    // stands in another row.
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
    // Four rows less the removed one leave three. The old selection was row 2, which still exists,
    // so this proves a return to the first row and not a kept row number.
    QCOMPARE(selectedRow(*list), 0);
}

void FrameTest::exitAsksFirst()
{
    TestDataDb dataDb;
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    const Prompt question{QStringLiteral("확인"), QStringLiteral("종료하시겠습니까?")};

    // The answer is queued first because the question is asked and answered while runCommand is
    // still running.
    book.prompter.answerNext(false);
    QVERIFY(runCommand(book.frame, kCommandExit));
    // Prompts accumulate over the test, which is why the same question is expected once here and
    // twice after the second attempt.
    QCOMPARE(book.prompter.prompts, std::vector<Prompt>({question}));
    // After a no the window must still be open; otherwise the second attempt would prove nothing.
    QVERIFY(book.frame.isVisible());

    book.prompter.answerNext(true);
    QVERIFY(runCommand(book.frame, kCommandExit));
    QCOMPARE(book.prompter.prompts, std::vector<Prompt>({question, question}));
    QVERIFY(!book.frame.isVisible());
    // Zero means that no question came up without a prepared answer.
    QCOMPARE(book.prompter.unansweredQuestions, 0);
}

void FrameTest::closingTheWindowAsksAsExitDoes()
{
    TestDataDb dataDb;
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    // With an entry typed, the question says what would be lost.
    const Prompt question{QStringLiteral("확인"), QStringLiteral("작성 중인 내용을 저장하지 않고 닫으시겠습니까?")};
    // The entry can be opened in detail mode only, so the switch has to come before the command.
    switchToDetailMode(book.frame);
    QVERIFY(runCommand(book.frame, kCommandOpenEntry));
    // Searched within the active view rather than the whole frame, so the field found belongs to
    // the entry just opened.
    QLineEdit* store = findWidget<QLineEdit>(*book.frame.ActiveView(), "storeEdit");
    // Typing is what changes the question: with text in the entry, closing asks about the unsaved
    // input instead of the plain question that exitAsksFirst expects.
    typeText(store, QStringLiteral("서점"));

    // No: the window stays, with the entry as it was typed.
    book.prompter.answerNext(false);
    // close() returns false when the window declines the close event, as it must after a no.
    QVERIFY(!book.frame.close());
    QCOMPARE(book.prompter.prompts, std::vector<Prompt>({question}));
    QVERIFY(book.frame.isVisible());
    // The same widget is read again, so the entry must have survived the refused close with its
    // text.
    QCOMPARE(store->text(), QStringLiteral("서점"));

    book.prompter.answerNext(true);
    QVERIFY(book.frame.close());
    QCOMPARE(book.prompter.prompts, std::vector<Prompt>({question, question}));
    QVERIFY(!book.frame.isVisible());
    QCOMPARE(book.prompter.unansweredQuestions, 0);
}

void FrameTest::anUnusableDataDbIsToldOnceAtStart_data()
{
    // Values in angle brackets are markers that the test turns into a folder, a database or the
    // prepared file. Other text is written to the file as it stands, and an empty value creates
    // nothing.
    QTest::addColumn<QByteArray>("contents"); // what the file holds; a folder for "<folder>"
    QTest::addColumn<QString>("reason");      // empty: nothing to say
    QTest::newRow("missing") << QByteArray() << "파일이 없습니다.";
    QTest::newRow("a folder") << QByteArray("<folder>") << "파일이 아닙니다.";
    QTest::newRow("not a database") << QByteArray("my notes, not expenses\n") << "데이터베이스 파일이 아닙니다.";
    QTest::newRow("a database without the tables") << QByteArray("<empty database>")
                                                   << "지출 내역과 설정 테이블이 없습니다.";
    // The counterpart to the failures: with a usable file the frame must start without a word.
    QTest::newRow("the delivered file") << QByteArray("<data.db>") << "";
}

void FrameTest::anUnusableDataDbIsToldOnceAtStart()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    TestDataDb delivered;
    ScratchFolder folder;
    QString path = QString::fromStdString(folder.file("data.db"));
    if (contents == "<folder>") {
        // A folder that carries the file's name: the path exists, but it is not a file.
        QVERIFY(QDir(QString::fromStdString(folder.path().string())).mkdir(QStringLiteral("data.db")));
    } else if (contents == "<empty database>") {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        // SQLite creates the file on the first write, so a table is needed to get a real database.
        // This one has a valid header but none of the program's tables.
        QCOMPARE(sqlite3_exec(db, "create table notes (text)", nullptr, nullptr, nullptr), SQLITE_OK);
        // Closed before the document opens the same path, so that no second connection is in play.
        sqlite3_close(db);
    } else if (contents == "<data.db>") {
        path = QString::fromStdU16String(delivered.path());
    } else if (!contents.isEmpty()) {
        // The file object lives only in this branch, so its contents are flushed and the file is
        // closed before the document looks at it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    // Remembered for the check at the end: for the missing file it is false, and it must still be
    // false then, as opening must not create one.
    const bool existed = QFileInfo::exists(path);

    ScriptedPrompter prompter;
    CQuilletDoc document(path.toStdU16String());
    CMainFrame frame(document, prompter);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Gives a notice that is posted rather than shown at once the chance to appear before the row
    // without a reason concludes that there is none.
    QCoreApplication::processEvents();
    if (reason.isEmpty()) {
        QVERIFY(prompter.prompts.empty());
        return;
    }
    // Waits for the notice, which may arrive a little after the window is exposed.
    QTRY_COMPARE(prompter.prompts.size(), std::size_t(1));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. Passing path and reason in one arg call fills both places in a single pass, so a
    // percent sign in the path cannot be taken for a placeholder.
    QCOMPARE(prompter.prompts[0],
             (Prompt{QStringLiteral("오류"),
                     QStringLiteral("데이터 파일을 사용할 수 없습니다.\r\n%1\r\n%2").arg(path, reason)}));

    // Once: showing the window again says nothing more, and the file is as it was.
    frame.hide();
    frame.show();
    QCoreApplication::processEvents();
    QCOMPARE(prompter.prompts.size(), std::size_t(1));
    QCOMPARE(QFileInfo::exists(path), existed);
    // Only the row with literal text has contents to compare byte for byte. The markers and the
    // missing file are covered by the existence check above.
    if (!contents.startsWith('<') && !contents.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), contents);
    }
}

void FrameTest::aLongDataDbPathWrapsInTheNotice()
{
    // The program's own message box, over a path whose last folder name of 240 characters has no
    // place to break.
    ScratchFolder folder;
    // Six characters repeated forty times make the 240. The folders are never created, so the
    // notice shown is the one for a missing file.
    const QString deep = QString::fromStdString(folder.path().string())
                         + QStringLiteral("/카드지출기록/2010년도/영수증과메모/사용자의아주긴폴더이름입니다/")
                           + QString(6, QChar(u'x')).repeated(40);
    const QString path = deep + QStringLiteral("/data.db");
    // The real prompter instead of the scripted one, because the subject is the size of an actual
    // message box on screen.
    QtMessagePrompter prompter;
    CQuilletDoc document(path.toStdU16String());
    CMainFrame frame(document, prompter);
    prompter.setParentWindow(&frame);

    bool sawBox = false;
    // Filled in by the timer while the box is open and compared after it has closed. If the label
    // is not found, both widths stay 0 and the path check at the end fails instead.
    int labelWidth = 0;
    int neededWidth = 0;
    QString shownPath;
    const QDir pictures(QStringLiteral(QUILLET_SCREENSHOT_DIR));
    QVERIFY(pictures.mkpath(QStringLiteral(".")));
    // The notice comes once the window shows; its box is looked for until it is there.
    QTimer waitForBox;
    // The box is modal and holds up the code that opened it, so the test reaches it from a timer,
    // which keeps firing while the box waits for the user.
    QObject::connect(&waitForBox, &QTimer::timeout, [&] {
        // Null while no modal window is open or when it is something other than a message box; the
        // next tick then tries again.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || sawBox)
            return;
        // Set before events are processed, because that call can fire this timer again. The
        // repeated call then returns at once and does not measure or close the box twice.
        sawBox = true;
        QCoreApplication::processEvents();
        // The name Qt itself gives to the text label inside a QMessageBox.
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label) {
            labelWidth = label->width();
            // For a wrapping label the minimum width follows the longest piece without a break.
            // With the 240 characters in one piece it would exceed the label's width.
            neededWidth = label->minimumSizeHint().width();
            shownPath = label->text();
        }
        // The picture has to be taken before the key press, which closes the box.
        box->grab().save(pictures.filePath(QStringLiteral("book-missing-data-db-notice.png")));
        // Answers the box as the user would. Without it the box would stay open and the test would
        // never go on.
        QTest::keyClick(box, Qt::Key_Return);
    });
    // Started before the frame is shown, since the notice may block as soon as it appears.
    waitForBox.start(20);
    frame.show();
    QTRY_VERIFY(sawBox);
    // Every piece of the path fits the label's width: it wraps instead of running off the box.
    QVERIFY2(neededWidth <= labelWidth, qPrintable(QStringLiteral("%1 > %2").arg(neededWidth).arg(labelWidth)));
    // The whole path is there to read, only with places to break.
    shownPath.remove(QChar(0x200B));
    QVERIFY(shownPath.contains(path));
}

void FrameTest::showModeSixStartsMinimized_data()
{
    QTest::addColumn<QByteArray>("value");
    // Kept apart from the value because an unset variable and one set to an empty text are two
    // different cases.
    QTest::addColumn<bool>("set");
    QTest::addColumn<int>("mode");
    QTest::newRow("unset") << QByteArray() << false << int(kShowModeNormal);
    QTest::newRow("minimize") << QByteArray("6") << true << 6;
    QTest::newRow("normal") << QByteArray("1") << true << 1;
    QTest::newRow("empty") << QByteArray("") << true << int(kShowModeNormal);
    // The whole value must be a number: a parser that stops at the first other character would
    // read 6 here and start minimized.
    QTest::newRow("not a number") << QByteArray("6x") << true << int(kShowModeNormal);
    // Too large for any integer type in use, so the failed conversion must end in the normal mode
    // and not in a cut-off number.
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
    // What is checked is the mode read from the environment; no window is opened here.
    QCOMPARE(startupShowMode(), mode);
    qunsetenv("QUILLET_SHOW_MODE");
}

// Unlike the guiless variant this creates a QApplication, which the widgets in these tests need.
QTEST_MAIN(FrameTest)
#include "FrameTest.moc"
