// What a desktop user expects of the book beyond the phone's menus: keys for the commands, the
// entry's first field ready for typing, and a list that follows data.db while it shows.

#include "BookTestSupport.h"

#include "book/CQuilletAddView.h"
#include "book/CQuilletConfigView.h"
#include "book/CQuilletDetailView.h"
#include "book/CQuilletBatchView.h"
#include "book/CQuilletView.h"
#include "book/MenuTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

namespace {

const QDateTime kNow(QDate(2010, 3, 5), QTime(9, 0, 0));
const Prompt kSaveQuestion{QStringLiteral("확인"), QStringLiteral("새 내용을 저장하시겠습니까?")};
const Prompt kModifyQuestion{QStringLiteral("확인"), QStringLiteral("수정하시겠습니까?")};
const Prompt kDeleteQuestion{QStringLiteral("확인"), QStringLiteral("삭제하시겠습니까?\r\n삭제한 내용은 휴지통으로 옮겨집니다.")};

// The book shown and active, in detail mode, over three expenses (newest first in the list).
struct ActiveBook {
    ActiveBook()
    {
        ok = dataDb.add("2010-01-01 10:00:00", 14, 3000, "셋") && dataDb.add("2010-02-01 10:00:00", 4, 2000, "둘")
             && dataDb.add("2010-03-02 13:05:24", 4, 12345, "스타벅스");
        book = std::make_unique<BookUnderTest>(dataDb);
        book->frame.show();
        book->frame.activateWindow();
        ok = ok && QTest::qWaitForWindowActive(&book->frame);
        QTest::mouseClick(findWidget<QCheckBox>(book->frame, "summaryCheck"), Qt::LeftButton);
        list = findWidget<QTableView>(book->frame, "expenseList");
    }
    // A key as the user presses it, to whatever has the keyboard.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &book->frame;
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }
    QWidget* active() const { return book->frame.ActiveView(); }
    bool listShows() const { return active() == book->frame.ListView(); }
    std::vector<Prompt>& prompts() { return book->prompter.prompts; }

    TestDataDb dataDb;
    std::unique_ptr<BookUnderTest> book;
    QTableView* list = nullptr;
    bool ok = false;
};

} // namespace

class DesktopHabitsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { clock_ = std::make_unique<PinnedClock>(kNow); }
    void cleanup() { clock_.reset(); }

    void ctrlNOpensTheEntryWithTheDateReadyAndCtrlSSavesIt();
    void enterOnARowOpensItAndTheDetailsKeysAskFirst();
    void escapeClosesEveryTaskView_data();
    void escapeClosesEveryTaskView();
    void theListFollowsDataDbWhileItShows();
    void escapeOverAnOpenDropDownClosesOnlyIt_data();
    void escapeOverAnOpenDropDownClosesOnlyIt();
    void escapeAsksFirstWhereWorkWouldBeLost();

private:
    std::unique_ptr<PinnedClock> clock_;
};

void DesktopHabitsTest::ctrlNOpensTheEntryWithTheDateReadyAndCtrlSSavesIt()
{
    ActiveBook book;
    QVERIFY(book.ok);
    book.press(Qt::Key_N, Qt::ControlModifier);
    auto* entry = qobject_cast<CQuilletAddView*>(book.active());
    QVERIFY(entry);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(findWidget<QDateEdit>(*entry, "dateEdit")));

    typeText(findWidget<QLineEdit>(*entry, "storeEdit"), QStringLiteral("서점"));
    typeText(findWidget<QLineEdit>(*entry, "amountEdit"), QStringLiteral("12000"));
    book.book->prompter.answerNext(false);
    book.press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(book.prompts(), std::vector<Prompt>({kSaveQuestion}));
    QCOMPARE(book.active(), static_cast<QWidget*>(entry));

    book.book->prompter.answerNext(true);
    book.press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(book.dataDb.expenseCount(), 4);
    QVERIFY(book.listShows());
    QCOMPARE(book.book->prompter.unansweredQuestions, 0);
}

void DesktopHabitsTest::enterOnARowOpensItAndTheDetailsKeysAskFirst()
{
    ActiveBook book;
    QVERIFY(book.ok);
    book.list->setFocus();
    QTest::mouseClick(book.list->viewport(), Qt::LeftButton, {},
                      book.list->visualRect(book.list->model()->index(1, 1)).center());
    const int id = book.book->frame.ListView()->GetSelectedExpenseId();

    book.press(Qt::Key_Return);
    auto* detail = qobject_cast<CQuilletDetailView*>(book.active());
    QVERIFY(detail);
    QCOMPARE(findWidget<QLineEdit>(*detail, "storeEdit")->text(), QStringLiteral("둘"));

    // Delete asks the delete question; No keeps the expense.
    book.book->prompter.answerNext(false);
    book.press(Qt::Key_Delete);
    QCOMPARE(book.prompts(), std::vector<Prompt>({kDeleteQuestion}));
    QCOMPARE(book.dataDb.expenseCount(), 3);

    // In a text field Delete edits the text and asks nothing.
    QLineEdit* store = findWidget<QLineEdit>(*detail, "storeEdit");
    store->setFocus();
    store->setCursorPosition(0);
    book.press(Qt::Key_Delete);
    QCOMPARE(store->text(), QStringLiteral("둘").mid(1));
    QCOMPARE(book.prompts().size(), std::size_t(1));

    book.book->prompter.answerNext(false);
    book.press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(book.prompts().back(), kModifyQuestion);
    QCOMPARE(book.active(), static_cast<QWidget*>(detail));
    QCOMPARE(book.book->prompter.unansweredQuestions, 0);
    QVERIFY(id > 0);
}

void DesktopHabitsTest::escapeClosesEveryTaskView_data()
{
    QTest::addColumn<int>("openCommand");
    QTest::newRow("entry") << int(kCommandOpenEntry);
    QTest::newRow("detail") << int(kCommandOpenDetail);
    QTest::newRow("settings") << int(kCommandOpenSettings);
    QTest::newRow("import") << int(kCommandImport);
    QTest::newRow("unrecognised") << int(kCommandOpenUnrecognised);
    QTest::newRow("layouts") << int(kCommandOpenLayouts);
    QTest::newRow("chart") << int(kCommandOpenChart);
    QTest::newRow("trash") << int(kCommandOpenTrash);
    QTest::newRow("rules") << int(kCommandOpenRules);
}

void DesktopHabitsTest::escapeClosesEveryTaskView()
{
    QFETCH(int, openCommand);
    ActiveBook book;
    QVERIFY(book.ok);
    QVERIFY(runCommand(book.book->frame, openCommand));
    QVERIFY(!book.listShows());

    book.press(Qt::Key_Escape);
    QVERIFY(book.listShows());
    QCOMPARE(book.book->frame.CurrentMenuId(), int(kMenuList));
    QVERIFY(book.prompts().empty());
}

void DesktopHabitsTest::escapeOverAnOpenDropDownClosesOnlyIt_data()
{
    QTest::addColumn<int>("openCommand");
    QTest::addColumn<QString>("dropDown"); // a combo box, or a date field's calendar
    QTest::newRow("entry: the card list") << int(kCommandOpenEntry) << "cardList";
    QTest::newRow("entry: the date's calendar") << int(kCommandOpenEntry) << "dateEdit";
    QTest::newRow("detail: the category list") << int(kCommandOpenDetail) << "categoryList";
    QTest::newRow("rules: the category list") << int(kCommandOpenRules) << "ruleCategory";
    QTest::newRow("settings: the device list") << int(kCommandOpenSettings) << "deviceList";
}

void DesktopHabitsTest::escapeOverAnOpenDropDownClosesOnlyIt()
{
    QFETCH(int, openCommand);
    QFETCH(QString, dropDown);
    ActiveBook book;
    QVERIFY(book.ok);
    QVERIFY(runCommand(book.book->frame, openCommand));
    QWidget* view = book.active();
    QWidget* field = view->findChild<QWidget*>(dropDown);
    QVERIFY2(field, qPrintable(dropDown));
    field->setFocus();
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        combo->showPopup();
    } else {
        // The calendar drops down from the field's button, as a click there opens it.
        auto* date = qobject_cast<QDateEdit*>(field);
        QVERIFY(date);
        QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 4, date->height() / 2));
    }
    QTRY_VERIFY(QApplication::activePopupWidget());

    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(book.active(), view);
    QVERIFY(book.prompts().empty());
}

void DesktopHabitsTest::escapeAsksFirstWhereWorkWouldBeLost()
{
    ActiveBook book;
    QVERIFY(book.ok);
    QVERIFY(runCommand(book.book->frame, kCommandOpenEntry));
    QWidget* entry = book.active();
    typeText(findWidget<QLineEdit>(*entry, "storeEdit"), QStringLiteral("서점"));
    const Prompt discard{QStringLiteral("확인"), QStringLiteral("작성 중인 내용을 저장하지 않고 닫으시겠습니까?")};

    // No keeps what was typed; Yes lets it go.
    book.book->prompter.answerNext(false);
    book.press(Qt::Key_Escape);
    QCOMPARE(book.prompts(), std::vector<Prompt>({discard}));
    QCOMPARE(book.active(), entry);
    book.book->prompter.answerNext(true);
    book.press(Qt::Key_Escape);
    QVERIFY(book.listShows());
    QCOMPARE(book.dataDb.expenseCount(), 3);

    // A rule typed in the rules view and not added yet, the same.
    QVERIFY(runCommand(book.book->frame, kCommandOpenRules));
    QWidget* rules = book.active();
    typeText(findWidget<QLineEdit>(*rules, "shopText"), QStringLiteral("스타벅스"));
    book.book->prompter.answerNext(false);
    book.press(Qt::Key_Escape);
    QCOMPARE(book.prompts().back(), discard);
    QCOMPARE(book.active(), rules);
    book.book->prompter.answerNext(true);
    book.press(Qt::Key_Escape);
    QVERIFY(book.listShows());

    // A setting changed and not saved asks; once saved, Escape closes at once.
    QVERIFY(runCommand(book.book->frame, kCommandOpenSettings));
    QWidget* settings = book.active();
    findWidget<QCheckBox>(*settings, "autoRunCheck")->toggle();
    book.book->prompter.answerNext(false);
    book.press(Qt::Key_Escape);
    QCOMPARE(book.prompts().back(), discard);
    QCOMPARE(book.active(), settings);
    const std::size_t asked = book.prompts().size();
    QVERIFY(runCommand(book.book->frame, kCommandSaveSettings));
    book.press(Qt::Key_Escape);
    QVERIFY(book.listShows());
    QCOMPARE(book.prompts().size(), asked + 1); // the save's own line, no question
    QCOMPARE(book.book->prompter.unansweredQuestions, 0);
}

void DesktopHabitsTest::theListFollowsDataDbWhileItShows()
{
    ActiveBook book;
    QVERIFY(book.ok);
    QTest::mouseClick(book.list->viewport(), Qt::LeftButton, {},
                      book.list->visualRect(book.list->model()->index(1, 1)).center());
    const int selectedId = book.book->frame.ListView()->GetSelectedExpenseId();

    // The watcher (here: another connection) stores a payment: the list shows it by itself and
    // keeps the user's row.
    QVERIFY(book.dataDb.add("2010-03-04 18:00:00", 4, 7000, "편의점"));
    QTRY_COMPARE(book.list->model()->rowCount(), 4);
    QCOMPARE(book.book->frame.ListView()->GetSelectedExpenseId(), selectedId);
    QCOMPARE(book.book->frame.ListView()->Total(), qint64(24345));

    // Not while an entry is open: the list waits until it shows again.
    QVERIFY(runCommand(book.book->frame, kCommandOpenEntry));
    QVERIFY(book.dataDb.add("2010-03-05 08:00:00", 4, 1000, "김밥"));
    QTest::qWait(3 * CQuilletView::kFollowIntervalMs);
    QCOMPARE(book.list->model()->rowCount(), 4);
    QVERIFY(qobject_cast<CQuilletAddView*>(book.active()));

    QVERIFY(runCommand(book.book->frame, kCommandCloseEntry));
    QTRY_COMPARE(book.list->model()->rowCount(), 5);
    QCOMPARE(book.book->frame.ListView()->Total(), qint64(25345));
}

QTEST_MAIN(DesktopHabitsTest)
#include "DesktopHabitsTest.moc"
