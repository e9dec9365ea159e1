// The trash view ("휴지통") over a real data.db: what the detail view's delete sends there, "복원"
// and "비우기" (asked first), and a picture of the view for a person to look at.

#include "BookTestSupport.h"

#include "book/CQuilletTrashView.h"
#include "book/CQuilletView.h"
#include "book/MenuTable.h"

#include <QDir>
#include <QLabel>
#include <QTableView>
#include <QTest>

#ifndef QUILLET_SCREENSHOT_DIR
#error "QUILLET_SCREENSHOT_DIR names the folder the screenshots go to"
#endif

namespace {

// Compared whole with the prompt, so the wording and the \r\n break must match the view's text
// exactly.
const QString kEmptyQuestion = QStringLiteral("휴지통의 내용을 모두 지우시겠습니까?\r\n지운 내용은 되살릴 수 없습니다.");

// Null both when the command is refused and when another kind of view is active, so callers check
// the result before using it.
CQuilletTrashView* openTrash(BookUnderTest& book)
{
    if (!runCommand(book.frame, kCommandOpenTrash))
        return nullptr;
    return qobject_cast<CQuilletTrashView*>(book.frame.ActiveView());
}

// Reads the model, not the table on screen. A row is one string in column 0, so comparing the list
// checks order, count and wording at once.
QStringList rowTexts(const CQuilletTrashView& view)
{
    QStringList texts;
    for (int row = 0; row < view.Model().rowCount(); ++row)
        texts << view.Model().index(row, 0).data().toString();
    return texts;
}

} // namespace

class TrashViewTest : public QObject {
    Q_OBJECT
private slots:
    void deletedExpensesWaitThereNewestFirstAndComeBackWithTheirIds();
    void emptyingAsksFirst();
    void aCardTheUserAddedIsNamed();
    void drawsAPictureOfTheViewForAPersonToLookAt();
};

void TrashViewTest::deletedExpensesWaitThereNewestFirstAndComeBackWithTheirIds()
{
    // Makes 2010-03-02 today, which is why the 13:05:24 purchase is listed by its time and the
    // 2010-03-01 one by its date.
    PinnedClock clock(QDateTime(QDate(2010, 3, 2), QTime(13, 30, 0)));
    TestDataDb dataDb;
    QVERIFY(dataDb.add("2010-03-01 12:10:00", 4, 8500, "김밥천국"));
    QVERIFY(dataDb.add("2010-03-02 13:05:24", 4, 5000, "스타벅스"));
    // Copied before the deletes, which empty the table. The ids are needed to delete, and the
    // whole rows to compare after the restore.
    const std::vector<StoredExpense> before = dataDb.expenses();
    BookUnderTest book(dataDb);

    // The later purchase is deleted first. The trash must then show the 03-01 row on top, because
    // it was deleted last, although its purchase is older.
    QVERIFY(book.document.removeExpense(before[1].id));
    QVERIFY(book.document.removeExpense(before[0].id));
    QCOMPARE(dataDb.expenseCount(), 0);

    CQuilletTrashView* view = openTrash(book);
    QVERIFY(view);
    QCOMPARE(book.frame.CurrentMenuId(), int(kMenuTrash));
    QCOMPARE(rowTexts(*view), QStringList({"03-01 KB카드 김밥천국 8,500", "13:05 KB카드 스타벅스 5,000"}));

    // Row 1 is the purchase deleted first. Choosing it rather than the top row shows that the
    // restore follows the selection.
    view->SelectRow(1);
    QVERIFY(runCommand(book.frame, kCommandTrashRestore));
    QCOMPARE(book.prompter.prompts.back(), (Prompt{kStatusLineCaption, QStringLiteral("복원되었습니다.")}));
    QCOMPARE(rowTexts(*view), QStringList({"03-01 KB카드 김밥천국 8,500"}));
    // The same row, its id and all.
    QVERIFY(dataDb.expenses() == std::vector<StoredExpense>{before[1]});

    QVERIFY(runCommand(book.frame, kCommandCloseTrash));
    QCOMPARE(book.frame.ActiveView(), static_cast<QWidget*>(book.frame.ListView()));
}

void TrashViewTest::aCardTheUserAddedIsNamed()
{
    PinnedClock clock(QDateTime(QDate(2010, 3, 2), QTime(13, 30, 0)));
    TestDataDb dataDb;
    const std::optional<std::int32_t> added = dataDb.addUserCard(u"MG체크");
    QVERIFY(added);
    // The card type is whatever addUserCard gave out, so the row can show the right name only if
    // the view looks up the user's cards.
    QVERIFY(dataDb.add("2010-03-01 12:10:00", *added, 8500, "김밥천국"));
    BookUnderTest book(dataDb);
    QVERIFY(book.document.removeExpense(dataDb.expenses()[0].id));
    CQuilletTrashView* view = openTrash(book);
    QVERIFY(view);
    QCOMPARE(rowTexts(*view), QStringList({"03-01 MG체크 김밥천국 8,500"}));
}

void TrashViewTest::emptyingAsksFirst()
{
    // No clock is pinned here, since only counts and prompts are checked and no row's time.
    TestDataDb dataDb;
    QVERIFY(dataDb.add("2010-03-02 13:05:24", 4, 5000, "스타벅스"));
    BookUnderTest book(dataDb);
    QVERIFY(book.document.removeExpense(dataDb.expenses()[0].id));
    CQuilletTrashView* view = openTrash(book);
    QVERIFY(view);

    // Queued before the command, because the question is asked and answered while the command
    // runs.
    book.prompter.answerNext(false);
    QVERIFY(runCommand(book.frame, kCommandTrashEmpty));
    QCOMPARE(book.prompter.prompts.back(), (Prompt{kQuestionCaption, kEmptyQuestion}));
    QCOMPARE(view->Model().rowCount(), 1);

    book.prompter.answerNext(true);
    QVERIFY(runCommand(book.frame, kCommandTrashEmpty));
    QCOMPARE(view->Model().rowCount(), 0);
    // The frame is never shown, so isVisible() would be false for any label. isVisibleTo() tells
    // whether it would appear along with the view.
    QVERIFY(findWidget<QLabel>(*view, "trashEmpty")->isVisibleTo(view));
    // Asks the document as well, so that a model merely cleared on screen would not pass.
    std::vector<TrashRow> left;
    QVERIFY(book.document.getTrashList([&left](const TrashRow& row) { left.push_back(row); }));
    QVERIFY(left.empty());
    QCOMPARE(book.prompter.unansweredQuestions, 0);
}

void TrashViewTest::drawsAPictureOfTheViewForAPersonToLookAt()
{
    PinnedClock clock(QDateTime(QDate(2010, 3, 2), QTime(13, 30, 0)));
    TestDataDb dataDb;
    QVERIFY(dataDb.addSamples(kPictureExpenses));
    BookUnderTest book(dataDb);
    // The ids are taken once before deleting. The loop removes at most three and stops sooner when
    // there are fewer samples.
    const std::vector<StoredExpense> stored = dataDb.expenses();
    for (std::size_t i = 0; i < 3 && i < stored.size(); ++i)
        QVERIFY(book.document.removeExpense(stored[i].id));
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    QVERIFY(openTrash(book));

    const QDir folder(QStringLiteral(QUILLET_SCREENSHOT_DIR));
    // Creates the folder itself with any missing parents, and also succeeds when it already
    // exists.
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    const QString file = folder.filePath(QStringLiteral("book-trash-view.png"));
    QVERIFY(book.frame.grab().save(file));
    qInfo("picture: %s", qPrintable(file));
}

// The .moc include below is needed because a class with Q_OBJECT is defined in this .cpp.
QTEST_MAIN(TrashViewTest)
#include "TrashViewTest.moc"
