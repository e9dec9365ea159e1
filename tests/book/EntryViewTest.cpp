// The entry view through the frame's "내용추가", its real widgets and a real data.db.

#include "BookTestSupport.h"
#include "TraceCapture.h"

#include "book/CQuilletAddView.h"
#include "book/CQuilletView.h"
#include "book/MenuTable.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimeEdit>
#include <QtTest>

namespace {

// The seconds are not zero, so a form or a stored text that dropped them would fail the
// comparisons with 13:05:24.
const QDateTime kNow(QDate(2010, 3, 2), QTime(13, 5, 24));
// Prompts are compared by caption and text, and the recorded list by order too, so a missing,
// extra or swapped message fails a test.
const Prompt kSaveQuestion{QStringLiteral("확인"), QStringLiteral("새 내용을 저장하시겠습니까?")};
const Prompt kSaved{kStatusLineCaption, QStringLiteral("저장되었습니다.")};

// The book in detail mode over a few expenses, shown, with the entry view open.
struct EntryFixture {
    EntryFixture()
    {
        ok = dataDb.add("2010-03-01 10:00:00", 4, 1000, "하나") && dataDb.add("2010-02-01 10:00:00", 4, 2000, "둘")
             && dataDb.add("2010-01-01 10:00:00", 14, 3000, "셋");
        book = std::make_unique<BookUnderTest>(dataDb);
        book->frame.show();
        ok = ok && QTest::qWaitForWindowExposed(&book->frame);
        // A real click on the checkbox, so the switch to detail mode goes through the same signals
        // as a user's.
        QTest::mouseClick(findWidget<QCheckBox>(book->frame, "summaryCheck"), Qt::LeftButton);
        list = findWidget<QTableView>(book->frame, "expenseList");
    }
    // Gives null when the command was not run and also when the active view is not an entry view,
    // so callers check the pointer before using it.
    CQuilletAddView* open()
    {
        if (!runCommand(book->frame, kCommandOpenEntry))
            return nullptr;
        return qobject_cast<CQuilletAddView*>(book->frame.ActiveView());
    }
    template <class Widget>
    Widget* control(const char* name)
    {
        // Searches the view that is active at the time of the call. Once a save or close has led
        // back to the list, the entry's controls can no longer be reached this way.
        QWidget* view = book->frame.ActiveView();
        return view ? findWidget<Widget>(*view, name) : nullptr;
    }

    // Declared before book and therefore destroyed after it, so the database outlives the frame
    // that works on it.
    TestDataDb dataDb;
    std::unique_ptr<BookUnderTest> book;
    QTableView* list = nullptr;
    bool ok = false;
};

} // namespace

// Each test builds its own fixture, opens the entry view through the frame's command, types into
// the widgets, then runs save or close. Results are read from three places: the recorded prompts,
// the active view, and the database itself.
class EntryViewTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and each data row, so the clock is already pinned when
    // the fixture builds the frame.
    void init() { clock_ = std::make_unique<PinnedClock>(kNow); }
    // Also runs after a failed check, so a pinned clock does not leak into the next test.
    void cleanup() { clock_.reset(); }

    void opensInItsInitialState();
    void editsKeepTheirLimits();
    void memoRefusesWhatDoesNotFitAtTheCaret_data();
    void memoRefusesWhatDoesNotFitAtTheCaret();
    void noKeepsTheForm();
    void untouchedFormStoresTheOpeningMoment();
    void memoLinesAreStoredWithLineFeeds();
    void storedTimeHasAsciiDigitsWhateverTheLocale();
    void amountBeyond32BitsIsRefused();
    void failedStoreShowsAnErrorAndKeepsTheInput();
    void closeAndReopenGivesAFreshForm();
    void softKeyboardMovesTheLowerRows();

private:
    std::unique_ptr<PinnedClock> clock_;
};

void EntryViewTest::opensInItsInitialState()
{
    EntryFixture fixture;
    QVERIFY(fixture.ok);
    CQuilletAddView* view = fixture.open();
    QVERIFY(view);
    QCOMPARE(fixture.book->frame.CurrentMenuId(), int(kMenuEntry));
    QVERIFY(fixture.book->prompter.prompts.empty());

    QCOMPARE(fixture.control<QDateEdit>("dateEdit")->text(), QStringLiteral("2010-03-02"));
    QCOMPARE(fixture.control<QTimeEdit>("timeEdit")->text(), QStringLiteral("13:05:24"));
    QComboBox* cards = fixture.control<QComboBox>("cardList");
    // The 20 cards of 2010, then the rows today's card texts added, in table order.
    QCOMPARE(cards->count(), 30);
    QCOMPARE(cards->currentIndex(), 0);
    QCOMPARE(cards->currentText(), QStringLiteral("삼성카드"));
    QCOMPARE(cards->itemText(19), QStringLiteral("KB체크"));
    QCOMPARE(cards->itemText(20), QStringLiteral("우리카드"));
    QCOMPARE(cards->itemText(26), QStringLiteral("하나체크"));
    QVERIFY(fixture.control<QLineEdit>("storeEdit")->text().isEmpty());
    QVERIFY(fixture.control<QLineEdit>("amountEdit")->text().isEmpty());
    QVERIFY(fixture.control<QPlainTextEdit>("memoEdit")->toPlainText().isEmpty());

    // "내용추가" again while the form is shown is taken by the view and does nothing.
    fixture.book->frame.RouteCommand(kCommandOpenEntry);
    // Compares the pointer and not just the type, so a second form opened over the first would
    // fail. The cast is there because QCOMPARE wants both sides to have the same type.
    QCOMPARE(fixture.book->frame.ActiveView(), static_cast<QWidget*>(view));
    QVERIFY(fixture.book->prompter.prompts.empty());
}

void EntryViewTest::editsKeepTheirLimits()
{
    EntryFixture fixture;
    QVERIFY(fixture.ok && fixture.open());
    QLineEdit* store = fixture.control<QLineEdit>("storeEdit");
    QLineEdit* amount = fixture.control<QLineEdit>("amountEdit");
    QPlainTextEdit* memo = fixture.control<QPlainTextEdit>("memoEdit");

    // 25 syllables are typed and 20 stay. The limit counts characters and not bytes; each of these
    // takes three bytes in UTF-8.
    typeText(store, QString(25, QChar(u'가')));
    QCOMPARE(store->text(), QString(20, QChar(u'가')));
    // The amount groups its thousands as it is typed.
    typeText(amount, QStringLiteral("1234567890"));
    QCOMPARE(amount->text(), QStringLiteral("1,234,567,890"));
    typeText(memo, QString(310, QChar(u'x')));
    QCOMPARE(memo->toPlainText().size(), 300);
}

void EntryViewTest::memoRefusesWhatDoesNotFitAtTheCaret_data()
{
    QTest::addColumn<QString>("memoBefore");
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("memoAfter");
    QTest::addColumn<int>("caretAfter");
    QTest::addColumn<QString>("cutNamed"); // the part a refused paste names; empty when none is refused

    // Exactly 300 characters, the memo's limit, while the next text has 298 and so two places
    // free. The change from a to z marks the middle, so text lost at the end or around the caret
    // shows up in the comparison.
    const QString full = QString(150, QChar(u'a')) + QString(150, QChar(u'z'));
    const QString nearlyFull = QString(148, QChar(u'a')) + QString(150, QChar(u'z'));
    QTest::newRow("a key in the middle of a full memo") << full << 150 << false << "x" << full << 150 << "";
    QTest::newRow("a long text pasted at the start of a full memo is refused whole")
        << full << 0 << true << QString(40, QChar(u'p')) << full << 0 << QString(40, QChar(u'p'));
    // Four characters meet two free places. "pq" would fit and "rs" is the part named in the
    // notice, yet nothing at all is inserted and the caret stays at 148.
    QTest::newRow("a paste in the middle that would be cut leaves the memo as it was")
        << nearlyFull << 148 << true << QStringLiteral("pqrs") << nearlyFull << 148 << "rs";
    // Keys are judged one at a time, unlike a paste: x and y fill the places 299 and 300, z is
    // dropped. The caret ends at 10 + 2 = 12, the text behind it is untouched, and no notice
    // appears.
    QTest::newRow("keys in the middle stop when the memo is full")
        << nearlyFull << 10 << false << QStringLiteral("xyz")
        << QString(10, QChar(u'a')) + "xy" + QString(138, QChar(u'a')) + QString(150, QChar(u'z')) << 12 << "";
    // The emoji takes two UTF-16 units and only one place is free. Half of it would be a broken
    // character, so the whole pair is refused and named.
    QTest::newRow("a pair of surrogates is never split")
        << QString(299, QChar(u'a')) << 0 << true << QStringLiteral("😀") << QString(299, QChar(u'a')) << 0
        << QStringLiteral("😀");
    QTest::newRow("room in the memo takes the whole paste")
        << QStringLiteral("ab") << 1 << true << QStringLiteral("가나") << QStringLiteral("a가나b") << 3 << "";
}

void EntryViewTest::memoRefusesWhatDoesNotFitAtTheCaret()
{
    QFETCH(QString, memoBefore);
    QFETCH(int, caret);
    QFETCH(bool, paste);
    QFETCH(QString, input);
    QFETCH(QString, memoAfter);
    QFETCH(int, caretAfter);
    QFETCH(QString, cutNamed);

    EntryFixture fixture;
    QVERIFY(fixture.ok && fixture.open());
    QPlainTextEdit* memo = fixture.control<QPlainTextEdit>("memoEdit");
    memo->setFocus();
    // The starting text is itself pasted and so passes the same limit; 300 characters just fit. If
    // this step raised a notice, the comparison of prompts at the end would fail.
    QApplication::clipboard()->setText(memoBefore);
    memo->paste();
    QCOMPARE(memo->toPlainText(), memoBefore);

    QTextCursor cursor = memo->textCursor();
    // The paste above leaves the caret behind the text, so it has to be moved to the place under
    // test before the input.
    cursor.setPosition(caret);
    memo->setTextCursor(cursor);
    if (paste) {
        QApplication::clipboard()->setText(input);
        memo->paste();
    } else {
        typeText(memo, input);
    }
    QCOMPARE(memo->toPlainText(), memoAfter);
    QCOMPARE(memo->textCursor().position(), caretAfter);
    // Stays empty for rows without a cut part, so those rows also check that refused keys and
    // accepted pastes are silent.
    std::vector<Prompt> notices;
    if (!cutNamed.isEmpty())
        notices.push_back({kNoticeCaption, ExpenseForm::PasteTooLongNotice(cutNamed)});
    QCOMPARE(fixture.book->prompter.prompts, notices);
}

void EntryViewTest::noKeepsTheForm()
{
    EntryFixture fixture;
    QVERIFY(fixture.ok);
    CQuilletAddView* view = fixture.open();
    QVERIFY(view);
    typeText(fixture.control<QLineEdit>("storeEdit"), QStringLiteral("서점"));
    typeText(fixture.control<QLineEdit>("amountEdit"), QStringLiteral("12000")); // an empty amount is refused

    // The answer has to be queued before the command, because the question is asked while
    // runCommand is still running.
    fixture.book->prompter.answerNext(false);
    // True only says that the command ran, not that anything was saved, so the row count is
    // checked separately.
    QVERIFY(runCommand(fixture.book->frame, kCommandSaveExpense));
    QCOMPARE(fixture.book->prompter.prompts, std::vector<Prompt>({kSaveQuestion}));
    QCOMPARE(fixture.dataDb.expenseCount(), 3);
    QCOMPARE(fixture.book->frame.ActiveView(), static_cast<QWidget*>(view));
    QCOMPARE(fixture.control<QLineEdit>("storeEdit")->text(), QStringLiteral("서점"));
}

void EntryViewTest::untouchedFormStoresTheOpeningMoment()
{
    EntryFixture fixture;
    QVERIFY(fixture.ok);
    // The second row is selected before the entry opens; it is selected again afterwards.
    QTest::mouseClick(fixture.list->viewport(), Qt::LeftButton, {},
                      fixture.list->visualRect(fixture.list->model()->index(1, 1)).center());
    // Remembered by id and not by row: the new expense has the latest date and goes to the top of
    // a newest-first list, which moves the selected one down.
    const int selectedId = fixture.book->frame.ListView()->GetSelectedExpenseId();
    QVERIFY(fixture.open());

    // The clock moves on; the form keeps the moment it was opened. An amount is all it needs:
    // an empty one is refused.
    pinBookClock(kNow.addSecs(90));
    // Zero is a valid amount and differs from an empty field.
    typeText(fixture.control<QLineEdit>("amountEdit"), QStringLiteral("0"));
    fixture.book->prompter.answerNext(true);
    QVERIFY(runCommand(fixture.book->frame, kCommandSaveExpense));
    QCOMPARE(fixture.book->prompter.prompts, std::vector<Prompt>({kSaveQuestion, kSaved}));

    const std::vector<StoredExpense> rows = fixture.dataDb.expenses();
    QCOMPARE(rows.size(), std::size_t(4));
    const StoredExpense& added = rows.back();
    QCOMPARE(added.expenseTime, QStringLiteral("2010-03-02 13:05:24"));
    // The first card is preselected, so a card list that was never touched stores index 0.
    QCOMPARE(added.cardType, 0);
    QCOMPARE(added.expenseType, 0);
    QCOMPARE(added.amount, 0);
    QCOMPARE(added.storeName, QString());
    QCOMPARE(added.message, QString());

    // Back on the list, re-run, with the earlier selection.
    QCOMPARE(fixture.book->frame.ActiveView(), static_cast<QWidget*>(fixture.book->frame.ListView()));
    QCOMPARE(fixture.book->frame.CurrentMenuId(), int(kMenuList));
    QCOMPARE(fixture.list->model()->rowCount(), 4);
    QCOMPARE(fixture.book->frame.ListView()->GetSelectedExpenseId(), selectedId);
}

void EntryViewTest::memoLinesAreStoredWithLineFeeds()
{
    EntryFixture fixture;
    QVERIFY(fixture.ok && fixture.open());
    QComboBox* cards = fixture.control<QComboBox>("cardList");
    cards->setFocus();
    // Four steps down from index 0 reach index 4. The stored card type below is also 4, so the
    // order of the list must stay that of the card table.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(cards, Qt::Key_Down);
    QCOMPARE(cards->currentText(), QStringLiteral("KB카드"));
    typeText(fixture.control<QLineEdit>("storeEdit"), QStringLiteral("스타벅스"));
    typeText(fixture.control<QLineEdit>("amountEdit"), QStringLiteral("4500"));
    QPlainTextEdit* memo = fixture.control<QPlainTextEdit>("memoEdit");
    typeText(memo, QStringLiteral("첫줄"));
    QTest::keyClick(memo, Qt::Key_Return);
    typeText(memo, QStringLiteral("둘째줄"));
    QTest::keyClick(memo, Qt::Key_Return);
    typeText(memo, QStringLiteral("셋째줄"));

    fixture.book->prompter.answerNext(true);
    QVERIFY(runCommand(fixture.book->frame, kCommandSaveExpense));
    const StoredExpense added = fixture.dataDb.expenses().back();
    // Two Return keys become two single line feeds, with no carriage return and none after the
    // last line.
    QCOMPARE(added.message, QStringLiteral("첫줄\n둘째줄\n셋째줄"));
    QCOMPARE(added.cardType, 4);
    QCOMPARE(added.amount, 4500);
    QCOMPARE(added.storeName, QStringLiteral("스타벅스"));
}

void EntryViewTest::storedTimeHasAsciiDigitsWhateverTheLocale()
{
    // Egyptian Arabic writes its numbers in Arabic-Indic digits.
    const QLocale before;
    // Set before the fixture exists, so that the edits are created under this locale.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    // A failed check leaves the test early, so a guard restores the locale on each way out. It is
    // declared before the fixture and therefore runs after the widgets are gone.
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });

    EntryFixture fixture;
    QVERIFY(fixture.ok && fixture.open());
    QDateEdit* date = fixture.control<QDateEdit>("dateEdit");
    QCOMPARE(date->date(), kNow.date());
    // Makes sure the locale really changed the displayed digits; otherwise the check of the stored
    // text would pass without testing anything.
    QVERIFY2(date->text() != QStringLiteral("2010-03-02"), qPrintable(date->text()));
    typeText(fixture.control<QLineEdit>("amountEdit"), QStringLiteral("12000"));

    fixture.book->prompter.answerNext(true);
    QVERIFY(runCommand(fixture.book->frame, kCommandSaveExpense));
    QCOMPARE(fixture.dataDb.expenses().back().expenseTime, QStringLiteral("2010-03-02 13:05:24"));
    // The new expense falls in the list's range like any other.
    QCOMPARE(fixture.list->model()->rowCount(), 4);
}

void EntryViewTest::amountBeyond32BitsIsRefused()
{
    EntryFixture fixture;
    QVERIFY(fixture.ok);
    CQuilletAddView* view = fixture.open();
    QVERIFY(view);
    // The field accepts these ten digits although they exceed 2,147,483,647; the range is only
    // checked on saving.
    typeText(fixture.control<QLineEdit>("amountEdit"), QStringLiteral("9999999999"));

    QVERIFY(runCommand(fixture.book->frame, kCommandSaveExpense));
    // One prompt in all: the refusal comes before the save question, which is why no answer is
    // queued here.
    QCOMPARE(fixture.book->prompter.prompts.size(), std::size_t(1));
    const Prompt refusal = fixture.book->prompter.prompts.front();
    QCOMPARE(refusal.caption, QStringLiteral("알림"));
    // The refusal quotes the amount as displayed, with its commas, and names the largest amount
    // allowed.
    QVERIFY(refusal.text.startsWith(QStringLiteral("사용금액: \"9,999,999,999\"")));
    QVERIFY(refusal.text.contains(QStringLiteral("2,147,483,647원")));
    QCOMPARE(fixture.dataDb.expenseCount(), 3);
    QCOMPARE(fixture.book->frame.ActiveView(), static_cast<QWidget*>(view));
}

void EntryViewTest::failedStoreShowsAnErrorAndKeepsTheInput()
{
    EntryFixture fixture;
    QVERIFY(fixture.ok);
    CQuilletAddView* view = fixture.open();
    QVERIFY(view);
    typeText(fixture.control<QLineEdit>("storeEdit"), QStringLiteral("서점"));
    typeText(fixture.control<QLineEdit>("amountEdit"), QStringLiteral("12000"));
    // Writes are blocked only now, after the fixture has added its rows and the form is filled, so
    // the save is the first step to meet the failure.
    QVERIFY(fixture.dataDb.refuseWrites());

    fixture.book->prompter.answerNext(true);
    QVERIFY(runCommand(fixture.book->frame, kCommandSaveExpense));
    // The question still comes first; the error, ending in the path of the database, then takes
    // the place of the "saved" message.
    QCOMPARE(fixture.book->prompter.prompts,
             std::vector<Prompt>({kSaveQuestion, {QStringLiteral("오류"), QStringLiteral("저장에\r\n실패하였습니다.\r\n")
                                                                         + QString::fromStdU16String(fixture.dataDb.path())}}));
    QCOMPARE(fixture.dataDb.expenseCount(), 3);
    QCOMPARE(fixture.book->frame.ActiveView(), static_cast<QWidget*>(view));
    QCOMPARE(fixture.control<QLineEdit>("storeEdit")->text(), QStringLiteral("서점"));
}

void EntryViewTest::closeAndReopenGivesAFreshForm()
{
    EntryFixture fixture;
    QVERIFY(fixture.ok);
    // front() needs a selected row, so this relies on the list having one without a click.
    const int selectedRowBefore = fixture.list->selectionModel()->selectedRows().front().row();
    // A QPointer turns null when its view is destroyed, which lets the test watch for that below;
    // a plain pointer would dangle.
    QPointer<CQuilletAddView> first = fixture.open();
    QVERIFY(first);
    typeText(fixture.control<QLineEdit>("storeEdit"), QStringLiteral("서점"));

    // What was typed is not thrown away without asking; 아니요 keeps the entry as it was.
    const Prompt discard{QStringLiteral("확인"), QStringLiteral("작성 중인 내용을 저장하지 않고 닫으시겠습니까?")};
    fixture.book->prompter.answerNext(false);
    QVERIFY(runCommand(fixture.book->frame, kCommandCloseEntry));
    QCOMPARE(fixture.book->prompter.prompts.back(), discard);
    QCOMPARE(fixture.book->frame.ActiveView(), static_cast<QWidget*>(first.data()));
    QCOMPARE(fixture.control<QLineEdit>("storeEdit")->text(), QStringLiteral("서점"));

    fixture.book->prompter.answerNext(true);
    QVERIFY(runCommand(fixture.book->frame, kCommandCloseEntry));
    QCOMPARE(fixture.book->frame.ActiveView(), static_cast<QWidget*>(fixture.book->frame.ListView()));
    QCOMPARE(fixture.book->frame.CurrentMenuId(), int(kMenuList));
    QCOMPARE(fixture.dataDb.expenseCount(), 3);
    // Nothing was added, so here the row number is enough to recognise the selection.
    QCOMPARE(fixture.list->selectionModel()->selectedRows().front().row(), selectedRowBefore);
    // The view need not be gone as soon as the command returns. QTRY_VERIFY keeps processing
    // events until the pointer is null or its time runs out.
    QTRY_VERIFY(first.isNull()); // a closed view is never shown again

    CQuilletAddView* second = fixture.open();
    QVERIFY(second);
    QVERIFY(fixture.control<QLineEdit>("storeEdit")->text().isEmpty());
}

void EntryViewTest::softKeyboardMovesTheLowerRows()
{
    EntryFixture fixture;
    QVERIFY(fixture.ok);
    CQuilletAddView* view = fixture.open();
    QVERIFY(view);
    QWidget* store = fixture.control<QLineEdit>("storeEdit");
    QWidget* date = fixture.control<QDateEdit>("dateEdit");
    QWidget* cards = fixture.control<QComboBox>("cardList");
    QWidget* label = fixture.control<QWidget>("cardTypeLabel");
    // Both positions are taken before the keyboard appears, because the rows move then and the
    // card list is hidden.
    const QPoint listOnScreen = cards->mapToGlobal(QPoint(0, 0));
    const QPoint labelOnScreen = label->mapToGlobal(QPoint(0, 0));

    TraceCapture traces;
    view->ApplyKeyboardState(kKeyboardShown | kKeyboardDocked);
    QVERIFY(traces.contains(QStringLiteral("m_lblCreditCardType x: %1 , y:%2")
                                .arg(labelOnScreen.x())
                                .arg(labelOnScreen.y())
                                .toStdU16String()));
    QVERIFY(!date->isVisible());
    QVERIFY(!cards->isVisible());
    // The store edit takes the card list's old screen x, and a fifth of its height as y, cut to a
    // whole number: a height of 24 gives 4.8 and so 4.
    QCOMPARE(store->pos(), QPoint(listOnScreen.x(), int(0.2 * cards->height())));

    // Docked without the shown flag means the keyboard has gone, so the hidden rows must come
    // back.
    view->ApplyKeyboardState(kKeyboardDocked);
    QVERIFY(date->isVisible());
    QVERIFY(cards->isVisible());
    // The remembered screen rectangle is used as a position within the form, as on the phone.
    QCOMPARE(store->pos(), listOnScreen);
}

QTEST_MAIN(EntryViewTest)
#include "EntryViewTest.moc"
