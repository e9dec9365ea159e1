// The detail view through the frame's "상세보기" and double-click, its real widgets and a real
// data.db.

#include "BookTestSupport.h"
#include "TraceCapture.h"

#include "book/CQuilletDetailView.h"
#include "book/CQuilletView.h"
#include "book/QtMessagePrompter.h"
#include "book/MenuTable.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimeEdit>
#include <QtTest>

namespace {

const QDateTime kNow(QDate(2010, 3, 5), QTime(9, 0, 0));
const Prompt kModifyQuestion{QStringLiteral("확인"), QStringLiteral("수정하시겠습니까?")};
const Prompt kModified{kStatusLineCaption, QStringLiteral("수정되었습니다.")};
const Prompt kDeleteQuestion{QStringLiteral("확인"), QStringLiteral("삭제하시겠습니까?\r\n삭제한 내용은 휴지통으로 옮겨집니다.")};
const Prompt kDeleted{kStatusLineCaption, QStringLiteral("삭제되었습니다.")};

// Four expenses, the book shown in detail mode. Rows, newest first: 0 the cancellation,
// 1 the example expense, 2 and 3 older ones.
struct DetailFixture {
    DetailFixture()
    {
        ok = dataDb.add("2010-01-01 10:00:00", 14, 3000, "셋") && dataDb.add("2010-02-01 10:00:00", 4, 2000, "둘")
             && dataDb.add("2010-03-02 13:05:24", 4, 12345, "스타벅스", 0, "첫줄\n둘째줄")
             && dataDb.add("2010-03-04 18:00:00", 14, -5000, "환불가게", 1, "취소");
        book = std::make_unique<BookUnderTest>(dataDb);
        book->frame.show();
        ok = ok && QTest::qWaitForWindowExposed(&book->frame);
        QTest::mouseClick(findWidget<QCheckBox>(book->frame, "summaryCheck"), Qt::LeftButton);
        list = findWidget<QTableView>(book->frame, "expenseList");
    }
    void selectRow(int row)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 1)).center());
    }
    int idOfRow(int row) const { return list->model()->index(row, 4).data().toInt(); }
    CQuilletDetailView* openRow(int row)
    {
        selectRow(row);
        if (!runCommand(book->frame, kCommandOpenDetail))
            return nullptr;
        return qobject_cast<CQuilletDetailView*>(book->frame.ActiveView());
    }
    template <class Widget>
    Widget* control(const char* name)
    {
        QWidget* view = book->frame.ActiveView();
        return view ? findWidget<Widget>(*view, name) : nullptr;
    }
    StoredExpense stored(int id) const
    {
        for (const StoredExpense& row : dataDb.expenses())
            if (row.id == id)
                return row;
        return {};
    }

    TestDataDb dataDb;
    std::unique_ptr<BookUnderTest> book;
    QTableView* list = nullptr;
    bool ok = false;
};

} // namespace

class DetailViewTest : public QObject {
    Q_OBJECT

private slots:
    void init() { clock_ = std::make_unique<PinnedClock>(kNow); }
    void cleanup() { clock_.reset(); }

    void showsTheStoredExpense();
    void doubleClickOpensTheRow();
    void untouchedModifyWritesTheSameValues();
    void cancellationKeepsItsSign();
    void aLongShopNameStaysWholeInACorrection();
    void anExpenseOfACardTheUserAddedKeepsItsCard();
    void allCardsRowIsRefused();
    void noToEitherQuestionChangesNothing_data();
    void noToEitherQuestionChangesNothing();
    void deleteRemovesTheRowAndSelectsTheFirst();
    void enterAtTheDeleteQuestionKeepsTheExpense();
    void failedChangesShowAnError_data();
    void failedChangesShowAnError();

private:
    std::unique_ptr<PinnedClock> clock_;
};

void DetailViewTest::showsTheStoredExpense()
{
    DetailFixture fixture;
    QVERIFY(fixture.ok);
    const int id = fixture.idOfRow(1);
    CQuilletDetailView* view = fixture.openRow(1);
    QVERIFY(view);
    QCOMPARE(view->ExpenseId(), id);
    QCOMPARE(fixture.book->frame.CurrentMenuId(), int(kMenuDetail));

    QCOMPARE(fixture.control<QDateEdit>("dateEdit")->text(), QStringLiteral("2010-03-02"));
    QCOMPARE(fixture.control<QTimeEdit>("timeEdit")->text(), QStringLiteral("13:05:24"));
    QComboBox* cards = fixture.control<QComboBox>("cardList");
    // "전체", then every row of the card table: the 20 of 2010 and the appended ones.
    QCOMPARE(cards->count(), 31);
    QCOMPARE(cards->itemText(0), QStringLiteral("전체"));
    QCOMPARE(cards->itemText(27), QStringLiteral("하나체크"));
    QCOMPARE(cards->itemText(30), QStringLiteral("케이뱅크체크"));
    QCOMPARE(cards->currentIndex(), 5);
    QCOMPARE(cards->currentText(), QStringLiteral("KB카드"));
    QCOMPARE(fixture.control<QLineEdit>("amountEdit")->text(), QStringLiteral("12,345"));
    QCOMPARE(fixture.control<QLineEdit>("storeEdit")->text(), QStringLiteral("스타벅스"));
    QCOMPARE(fixture.control<QPlainTextEdit>("memoEdit")->document()->blockCount(), 2);
    QCOMPARE(fixture.control<QPlainTextEdit>("memoEdit")->toPlainText(), QStringLiteral("첫줄\n둘째줄"));
}

void DetailViewTest::doubleClickOpensTheRow()
{
    DetailFixture fixture;
    QVERIFY(fixture.ok);
    const QPoint row2 = fixture.list->visualRect(fixture.list->model()->index(2, 1)).center();
    QTest::mouseClick(fixture.list->viewport(), Qt::LeftButton, {}, row2);
    TraceCapture traces;
    QTest::mouseDClick(fixture.list->viewport(), Qt::LeftButton, {}, row2);
    auto* view = qobject_cast<CQuilletDetailView*>(fixture.book->frame.ActiveView());
    QVERIFY(view);
    QCOMPARE(view->ExpenseId(), fixture.idOfRow(2));
    QVERIFY(traces.contains(QStringLiteral("ExpenseId: %1").arg(fixture.idOfRow(2)).toStdU16String()));
    QCOMPARE(fixture.control<QLineEdit>("storeEdit")->text(), QStringLiteral("둘"));
}

void DetailViewTest::untouchedModifyWritesTheSameValues()
{
    DetailFixture fixture;
    QVERIFY(fixture.ok);
    const int id = fixture.idOfRow(1);
    const StoredExpense before = fixture.stored(id);
    QVERIFY(fixture.openRow(1));

    fixture.book->prompter.answerNext(true);
    TraceCapture traces;
    QVERIFY(runCommand(fixture.book->frame, kCommandModifyExpense));
    QCOMPARE(fixture.book->prompter.prompts, std::vector<Prompt>({kModifyQuestion, kModified}));
    QVERIFY(traces.contains(QStringLiteral("Modify ID : %1").arg(id).toStdU16String()));
    QCOMPARE(fixture.stored(id), before);

    // Back on the list, re-run, with the same expense selected.
    QCOMPARE(fixture.book->frame.ActiveView(), static_cast<QWidget*>(fixture.book->frame.ListView()));
    QCOMPARE(fixture.book->frame.ListView()->GetSelectedExpenseId(), id);
}

// Today's recognizer gives shop names longer than the entry's 20 characters; a correction of
// another field must not cut the name (and so change the expense's duplicate key).
void DetailViewTest::aLongShopNameStaysWholeInACorrection()
{
    TestDataDb dataDb;
    const QString longName = QStringLiteral("스타벅스 서울특별시 강남구 테헤란로 역삼역 2번출구점");
    QVERIFY(longName.size() > 20);
    QVERIFY(dataDb.add("2010-03-02 13:05:24", 4, 12345, longName));
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    QTest::mouseClick(findWidget<QCheckBox>(book.frame, "summaryCheck"), Qt::LeftButton);
    QVERIFY(runCommand(book.frame, kCommandOpenDetail));
    QLineEdit* store = findWidget<QLineEdit>(*book.frame.ActiveView(), "storeEdit");
    QVERIFY(store);
    QCOMPARE(store->text(), longName);

    book.prompter.answerNext(true);
    QVERIFY(runCommand(book.frame, kCommandModifyExpense));
    QCOMPARE(dataDb.expenses().front().storeName, longName);
}

// A card added for a taught layout, even while the book runs, is listed after the table's cards
// and filtered by, and a correction keeps it (before, the list could not name it and the
// correction was refused).
void DetailViewTest::anExpenseOfACardTheUserAddedKeepsItsCard()
{
    TestDataDb dataDb;
    QVERIFY(dataDb.add("2010-03-01 10:00:00", 4, 2000, "둘"));
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    QTest::mouseClick(findWidget<QCheckBox>(book.frame, "summaryCheck"), Qt::LeftButton);

    const std::optional<std::int32_t> added = dataDb.addUserCard(u"MG체크");
    QVERIFY(added);
    QVERIFY(dataDb.add("2010-03-02 13:05:24", *added, 4500, "새마을식당"));
    book.frame.ListView()->RefreshList();

    auto* filter = findWidget<QComboBox>(book.frame, "cardFilter");
    QVERIFY(filter);
    const int userChoice = filter->findText(QStringLiteral("MG체크"));
    QVERIFY(userChoice > 0);
    filter->setCurrentIndex(userChoice);
    emit filter->activated(userChoice);
    auto* list = findWidget<QTableView>(book.frame, "expenseList");
    QCOMPARE(list->model()->rowCount(), 1); // the other card's expense is filtered out
    QCOMPARE(list->model()->index(0, 1).data().toString(), QStringLiteral("MG체크"));

    QVERIFY(runCommand(book.frame, kCommandOpenDetail));
    auto* cards = findWidget<QComboBox>(*book.frame.ActiveView(), "cardList");
    QCOMPARE(cards->currentText(), QStringLiteral("MG체크"));
    QLineEdit* amount = findWidget<QLineEdit>(*book.frame.ActiveView(), "amountEdit");
    QVERIFY(amount);
    amount->setText(QStringLiteral("5000"));
    book.prompter.answerNext(true);
    QVERIFY(runCommand(book.frame, kCommandModifyExpense));
    QCOMPARE(book.prompter.prompts, std::vector<Prompt>({kModifyQuestion, kModified}));
    const StoredExpense corrected = dataDb.expenses().back();
    QCOMPARE(corrected.cardType, *added);
    QCOMPARE(corrected.amount, 5000);
}

void DetailViewTest::cancellationKeepsItsSign()
{
    DetailFixture fixture;
    QVERIFY(fixture.ok);
    const int id = fixture.idOfRow(0);
    QVERIFY(fixture.openRow(0));
    QCOMPARE(fixture.control<QLineEdit>("amountEdit")->text(), QStringLiteral("5,000"));

    fixture.book->prompter.answerNext(true);
    QVERIFY(runCommand(fixture.book->frame, kCommandModifyExpense));
    QCOMPARE(fixture.stored(id).amount, -5000);
    QCOMPARE(fixture.stored(id).expenseType, 1);

    // A corrected amount stays a cancellation too.
    QVERIFY(fixture.openRow(0));
    QLineEdit* amount = fixture.control<QLineEdit>("amountEdit");
    amount->selectAll();
    typeText(amount, QStringLiteral("6000"));
    fixture.book->prompter.answerNext(true);
    QVERIFY(runCommand(fixture.book->frame, kCommandModifyExpense));
    QCOMPARE(fixture.stored(id).amount, -6000);
    QCOMPARE(fixture.stored(id).expenseType, 1);
    QCOMPARE(fixture.list->model()->index(0, 3).data().toString(), QStringLiteral("-6,000"));
}

void DetailViewTest::allCardsRowIsRefused()
{
    DetailFixture fixture;
    QVERIFY(fixture.ok);
    const int id = fixture.idOfRow(1);
    const StoredExpense before = fixture.stored(id);
    CQuilletDetailView* view = fixture.openRow(1);
    QVERIFY(view);
    QComboBox* cards = fixture.control<QComboBox>("cardList");
    cards->setFocus();
    QTest::keyClick(cards, Qt::Key_Home);
    QCOMPARE(cards->currentText(), QStringLiteral("전체"));

    QVERIFY(runCommand(fixture.book->frame, kCommandModifyExpense));
    QCOMPARE(fixture.book->prompter.prompts,
             std::vector<Prompt>({{QStringLiteral("알림"), QStringLiteral("카드종류를\r\n선택하세요.")}}));
    QCOMPARE(fixture.stored(id), before);
    QCOMPARE(fixture.book->frame.ActiveView(), static_cast<QWidget*>(view));
}

void DetailViewTest::noToEitherQuestionChangesNothing_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("내용수정") << int(kCommandModifyExpense);
    QTest::newRow("내용삭제") << int(kCommandDeleteExpense);
}

void DetailViewTest::noToEitherQuestionChangesNothing()
{
    QFETCH(int, command);
    DetailFixture fixture;
    QVERIFY(fixture.ok);
    const std::vector<StoredExpense> before = fixture.dataDb.expenses();
    CQuilletDetailView* view = fixture.openRow(1);
    QVERIFY(view);
    typeText(fixture.control<QLineEdit>("storeEdit"), QStringLiteral("추가"));

    fixture.book->prompter.answerNext(false);
    QVERIFY(runCommand(fixture.book->frame, command));
    QCOMPARE(fixture.book->prompter.prompts.size(), std::size_t(1));
    QCOMPARE(fixture.book->prompter.prompts.front().caption, QStringLiteral("확인"));
    QCOMPARE(fixture.dataDb.expenses(), before);
    QCOMPARE(fixture.book->frame.ActiveView(), static_cast<QWidget*>(view));
}

void DetailViewTest::deleteRemovesTheRowAndSelectsTheFirst()
{
    DetailFixture fixture;
    QVERIFY(fixture.ok);
    const int id = fixture.idOfRow(2);
    QVERIFY(fixture.openRow(2));

    fixture.book->prompter.answerNext(true);
    TraceCapture traces;
    QVERIFY(runCommand(fixture.book->frame, kCommandDeleteExpense));
    QCOMPARE(fixture.book->prompter.prompts, std::vector<Prompt>({kDeleteQuestion, kDeleted}));
    QVERIFY(traces.contains(QStringLiteral("Remove ID : %1").arg(id).toStdU16String()));
    QCOMPARE(fixture.dataDb.expenseCount(), 3);
    QCOMPARE(fixture.list->model()->rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        QVERIFY(fixture.idOfRow(row) != id);
    QCOMPARE(fixture.list->selectionModel()->selectedRows().front().row(), 0);
}

void DetailViewTest::failedChangesShowAnError_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("error");
    QTest::newRow("내용수정") << int(kCommandModifyExpense) << "수정에\r\n실패하였습니다.";
    QTest::newRow("내용삭제") << int(kCommandDeleteExpense) << "삭제에\r\n실패하였습니다.";
}

void DetailViewTest::failedChangesShowAnError()
{
    QFETCH(int, command);
    QFETCH(QString, error);
    DetailFixture fixture;
    QVERIFY(fixture.ok);
    const std::vector<StoredExpense> before = fixture.dataDb.expenses();
    CQuilletDetailView* view = fixture.openRow(1);
    QVERIFY(view);
    QVERIFY(fixture.dataDb.refuseWrites());

    fixture.book->prompter.answerNext(true);
    QVERIFY(runCommand(fixture.book->frame, command));
    QCOMPARE(fixture.book->prompter.prompts.size(), std::size_t(2));
    // The notice names the file it failed to write.
    QCOMPARE(fixture.book->prompter.prompts.back(),
             Prompt({QStringLiteral("오류"), error + "\r\n" + QString::fromStdU16String(fixture.dataDb.path())}));
    QCOMPARE(fixture.dataDb.expenses(), before);
    QCOMPARE(fixture.book->frame.ActiveView(), static_cast<QWidget*>(view));
}

void DetailViewTest::enterAtTheDeleteQuestionKeepsTheExpense()
{
    // The program's own message boxes, not the script: the box's default button is what Enter
    // presses.
    TestDataDb dataDb;
    QVERIFY(dataDb.add("2010-03-02 13:05:24", 4, 12345, "스타벅스"));
    QtMessagePrompter prompter;
    CQuilletDoc document(dataDb.path());
    CMainFrame frame(document, prompter);
    prompter.setParentWindow(&frame);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QTest::mouseClick(findWidget<QCheckBox>(frame, "summaryCheck"), Qt::LeftButton);
    QVERIFY(runCommand(frame, kCommandOpenDetail));
    QVERIFY(qobject_cast<CQuilletDetailView*>(frame.ActiveView()));

    QString question;
    bool noIsTheDefault = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        question = box->text();
        noIsTheDefault = box->defaultButton() == box->button(QMessageBox::No);
        QTest::keyClick(box, Qt::Key_Return);
    });
    QVERIFY(runCommand(frame, kCommandDeleteExpense));
    QCOMPARE(question, QStringLiteral("삭제하시겠습니까?\r\n삭제한 내용은 휴지통으로 옮겨집니다."));
    QVERIFY(noIsTheDefault);
    QCOMPARE(dataDb.expenseCount(), 1);
    QVERIFY(qobject_cast<CQuilletDetailView*>(frame.ActiveView()));
}

QTEST_MAIN(DetailViewTest)
#include "DetailViewTest.moc"
