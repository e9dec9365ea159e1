// The list view through its real widgets over a real data.db, with the book's clock pinned to
// 2 March 2010, 13:30.

#include "BookTestSupport.h"

#include "book/BookFonts.h"

#include "book/CQuilletView.h"
#include "book/PictureWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QTableView>
#include <QtTest>

namespace {

// Checks the expense list by filling a temporary data.db, building the book over it and reading
// the table, the total line, the title picture and even drawn pixels. The clock is pinned to this
// moment before each test, because the starting date range and the choice between time and date in
// a row depend on today. ListWidgets finds the controls inside the frame, and the tests work them
// with mouse and keys as a user would. Changing the mode or the card runs the query; changing a
// date alone does not.
const QDateTime kNow(QDate(2010, 3, 2), QTime(13, 30, 0));

// Four expenses of 2010 (one of them a cancellation) and two outside it.
bool addYearOfExpenses(TestDataDb& dataDb)
{
    // The expenses of 2010 sum to 12,000 + 3,500 + 50,000 - 2,000 = 63,500, the total that several
    // tests expect. The other two lie a year before today and in the first second of 2011, so they
    // would show up if the range were too wide. The chain stops at the first row that cannot be
    // added.
    return dataDb.isValid() && dataDb.add("2010-03-02 09:15:00", 4, 12000, "스타벅스강남점")
           && dataDb.add("2010-03-01 20:00:00", 14, 3500, "편의점")
           && dataDb.add("2010-02-14 12:00:00", 18, 50000, "백화점")
           && dataDb.add("2010-02-10 12:00:00", 4, -2000, "스타벅스", kExpenseCancellation)
           && dataDb.add("2009-03-02 10:00:00", 4, 7000, "작년가게")
           && dataDb.add("2011-01-01 00:00:00", 0, 1000, "내년가게");
}

// Includes hidden columns, so it suits the summary, where every column is text for the user. In
// detail mode it would also return the expense id.
QStringList rowTexts(const QTableView& list, int row)
{
    QStringList texts;
    for (int column = 0; column < list.model()->columnCount(); ++column)
        texts << list.model()->index(row, column).data().toString();
    return texts;
}

// Leaves out hidden columns, which gives what the user sees: no id in detail mode, and just the
// message in an empty result.
QStringList shownRowTexts(const QTableView& list, int row)
{
    QStringList texts;
    for (int column = 0; column < list.model()->columnCount(); ++column) {
        if (!list.isColumnHidden(column))
            texts << list.model()->index(row, column).data().toString();
    }
    return texts;
}

// Finds the controls by object name and keeps plain pointers to them. The frame owns the widgets,
// so this must not be used after the book is gone.
struct ListWidgets {
    explicit ListWidgets(const CMainFrame& frame)
        : view(frame.ListView())
        , summary(findWidget<QCheckBox>(frame, "summaryCheck"))
        , from(findWidget<QDateEdit>(frame, "fromDate"))
        , to(findWidget<QDateEdit>(frame, "toDate"))
        , cards(findWidget<QComboBox>(frame, "cardFilter"))
        , columnTitles(findWidget<PictureWidget>(frame, "columnTitlePicture"))
        , list(findWidget<QTableView>(frame, "expenseList"))
    {
    }
    // To be checked before the pointers are used, since a control that was not found is null.
    bool complete() const { return view && summary && from && to && cards && columnTitles && list; }

    CQuilletView* view;
    QCheckBox* summary;
    QDateEdit* from;
    QDateEdit* to;
    QComboBox* cards;
    PictureWidget* columnTitles;
    QTableView* list;
};

// Gives -1 when no row is selected and also when several are, so a test that expects a row number
// also proves that the selection is single.
int selectedRow(const QTableView& list)
{
    const QModelIndexList rows = list.selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.front().row() : -1;
}

} // namespace

class ListViewTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and cleanup() after it, also when the test failed. The
    // clock is thus pinned before a book is built and is free again afterwards.
    void init() { clock_ = std::make_unique<PinnedClock>(kNow); }
    void cleanup() { clock_.reset(); }

    void startsWithTheYearsSummary();
    void detailModeShowsEachExpense();
    void datesTakeEffectOnlyAtTheNextQuery();
    void emptyResultShowsThePlaceholder();
    void selectedRowIsWhiteOnDarkGreen();
    void selectsAnExpenseByIdAndScrollsToIt();
    void negativeAmountsLowerTheTotal();
    void monthSumsBeyond32BitsAndTheirTotalFit();

private:
    // Held by pointer so that it exists only while a test runs, not for the life of the test
    // object.
    std::unique_ptr<PinnedClock> clock_;
};

void ListViewTest::startsWithTheYearsSummary()
{
    TestDataDb dataDb;
    QVERIFY(addYearOfExpenses(dataDb));
    BookUnderTest book(dataDb);
    ListWidgets ui(book.frame);
    QVERIFY(ui.complete());

    QVERIFY(ui.summary->isChecked());
    QVERIFY(ui.view->IsSummary());
    // The whole year of the pinned clock, future months included, not the year up to today.
    QCOMPARE(ui.from->date(), QDate(2010, 1, 1));
    QCOMPARE(ui.to->date(), QDate(2010, 12, 31));
    QCOMPARE(ui.from->displayFormat(), QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(ui.cards->currentText(), QStringLiteral("전체"));
    QStringList filterEntries;
    for (int i = 0; i < ui.cards->count(); ++i)
        filterEntries << ui.cards->itemText(i);
    QCOMPARE(filterEntries, QStringList({"전체", "KB카드", "하나BC"}));
    // The column titles are a picture that goes with the mode: 152 for the summary and 150 for the
    // single expenses.
    QCOMPARE(ui.columnTitles->picture().bitmapId, 152);

    // One row per card and month, by card and then newest month; names whole.
    QCOMPARE(ui.list->model()->rowCount(), 4);
    // KB카드 has expenses in two months and so takes two rows, March before February. The cards
    // follow in the order of their type numbers 4, 14 and 18.
    QCOMPARE(rowTexts(*ui.list, 0), QStringList({"KB카드", "2010년 03월", "1 건", "12,000"}));
    QCOMPARE(rowTexts(*ui.list, 1), QStringList({"KB카드", "2010년 02월", "1 건", "-2,000"}));
    QCOMPARE(rowTexts(*ui.list, 2), QStringList({"하나BC", "2010년 03월", "1 건", "3,500"}));
    QCOMPARE(rowTexts(*ui.list, 3), QStringList({"동양CMA체크", "2010년 02월", "1 건", "50,000"}));
    // A summary row stands for a month and not for one expense, so nothing is selected at the
    // start.
    QVERIFY(ui.list->selectionModel()->selectedRows().isEmpty());

    QCOMPARE(ui.view->Total(), qint64(63500));
    QCOMPARE(ui.view->TotalText(), QStringLiteral("합계 : 63,500 원"));
    QCOMPARE(ui.list->verticalHeader()->defaultSectionSize(), 35);
    // The longest name fits its 100-pixel column (less the cell's margins) without being cut.
    QVERIFY(QFontMetrics(ui.list->font()).horizontalAdvance(QStringLiteral("동양CMA체크")) <= 100 - 6);
    // The titles come from the picture above the table, so the table's own header would show them
    // twice.
    QVERIFY(ui.list->horizontalHeader()->isHidden());
}

void ListViewTest::detailModeShowsEachExpense()
{
    TestDataDb dataDb;
    QVERIFY(addYearOfExpenses(dataDb));
    BookUnderTest book(dataDb);
    // Shown and exposed first, so that the rows are laid out and a click lands on the row it is
    // meant for.
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    ListWidgets ui(book.frame);
    QVERIFY(ui.complete());

    // Clearing the box runs the query again in detail mode; no other step is needed.
    QTest::mouseClick(ui.summary, Qt::LeftButton);
    QVERIFY(!ui.summary->isChecked());
    QVERIFY(!ui.view->IsSummary());
    QCOMPARE(ui.columnTitles->picture().bitmapId, 150);

    // Newest first; today's expense shows its time, other days month-day; card and shop cut to
    // five characters; the id column is there but hidden; the category after the amount (미분류 in a
    // data.db that has never been given categories).
    QCOMPARE(ui.list->model()->rowCount(), 4);
    QCOMPARE(shownRowTexts(*ui.list, 0), QStringList({"09:15", "KB카드", "스타벅스강남점", "12,000", "미분류"}));
    QCOMPARE(shownRowTexts(*ui.list, 1), QStringList({"03-01", "하나BC", "편의점", "3,500", "미분류"}));
    // The card name is cut here, 동양CMA for 동양CMA체크, while the summary shows it whole.
    QCOMPARE(shownRowTexts(*ui.list, 2), QStringList({"02-14", "동양CMA", "백화점", "50,000", "미분류"}));
    QCOMPARE(shownRowTexts(*ui.list, 3), QStringList({"02-10", "KB카드", "스타벅스", "-2,000", "미분류"}));
    // Six columns with one hidden leave the five texts compared above. Column 4 holds the id,
    // which is how a row leads back to its expense.
    QCOMPARE(ui.list->model()->columnCount(), 6);
    QVERIFY(ui.list->isColumnHidden(4));

    // Row 0 is selected and names its expense.
    QCOMPARE(selectedRow(*ui.list), 0);
    const int firstId = ui.list->model()->index(0, 4).data().toInt();
    QVERIFY(firstId > 0);
    QCOMPARE(ui.view->GetSelectedExpenseId(), firstId);

    // Clicking another row selects it.
    QTest::mouseClick(ui.list->viewport(), Qt::LeftButton, {},
                      ui.list->visualRect(ui.list->model()->index(2, 1)).center());
    // The id must follow the click, and the total stays as it was, because selecting a row does
    // not run a query.
    QCOMPARE(ui.view->GetSelectedExpenseId(), ui.list->model()->index(2, 4).data().toInt());
    QCOMPARE(ui.view->TotalText(), QStringLiteral("합계 : 63,500 원"));
}

void ListViewTest::datesTakeEffectOnlyAtTheNextQuery()
{
    TestDataDb dataDb;
    QVERIFY(addYearOfExpenses(dataDb));
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    ListWidgets ui(book.frame);
    QVERIFY(ui.complete());
    QTest::mouseClick(ui.summary, Qt::LeftButton);

    // The new date is only remembered for now: the rows and the total below must still be those of
    // 2010.
    ui.from->setDate(QDate(2009, 1, 1));
    QCOMPARE(ui.list->model()->rowCount(), 4);
    QCOMPARE(ui.view->Total(), qint64(63500));

    // Choosing "KB카드" runs the query over the new range: KB card only, including the same
    // calendar day a year earlier, which shows its month and day.
    ui.cards->setFocus();
    // The Down key moves to the next entry, and that change runs the query with the date set
    // earlier.
    QTest::keyClick(ui.cards, Qt::Key_Down);
    QCOMPARE(ui.cards->currentText(), QStringLiteral("KB카드"));
    QCOMPARE(ui.list->model()->rowCount(), 3);
    QCOMPARE(shownRowTexts(*ui.list, 0), QStringList({"09:15", "KB카드", "스타벅스강남점", "12,000", "미분류"}));
    QCOMPARE(shownRowTexts(*ui.list, 1), QStringList({"02-10", "KB카드", "스타벅스", "-2,000", "미분류"}));
    // Last although 03-02 looks later than 02-10: the rows are ordered by the full time, and this
    // one is from 2009.
    QCOMPARE(shownRowTexts(*ui.list, 2), QStringList({"03-02", "KB카드", "작년가게", "7,000", "미분류"}));
    // 12,000 - 2,000 + 7,000 = 17,000, so the total covers the same rows as the list.
    QCOMPARE(ui.view->TotalText(), QStringLiteral("합계 : 17,000 원"));

    QTest::keyClick(ui.cards, Qt::Key_Down);
    QCOMPARE(ui.cards->currentText(), QStringLiteral("하나BC"));
    QCOMPARE(ui.list->model()->rowCount(), 1);
    QCOMPARE(shownRowTexts(*ui.list, 0), QStringList({"03-01", "하나BC", "편의점", "3,500", "미분류"}));
}

void ListViewTest::emptyResultShowsThePlaceholder()
{
    TestDataDb dataDb;
    QVERIFY(addYearOfExpenses(dataDb));
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    ListWidgets ui(book.frame);
    QVERIFY(ui.complete());

    // Both dates are set before the click, so the single query that the click runs sees the
    // complete range.
    ui.from->setDate(QDate(2005, 1, 1));
    ui.to->setDate(QDate(2005, 12, 31));
    QTest::mouseClick(ui.summary, Qt::LeftButton);

    QCOMPARE(ui.list->model()->rowCount(), 1);
    // The message is an ordinary row in a model of two columns with the first hidden, so the row
    // count is 1 and not 0 for an empty result.
    QCOMPARE(ui.list->model()->columnCount(), 2);
    QCOMPARE(shownRowTexts(*ui.list, 0), QStringList({"조회결과가 없습니다."}));
    QCOMPARE(ui.list->columnWidth(1), 450);
    QCOMPARE(ui.columnTitles->picture().bitmapId, 150);
    QCOMPARE(ui.view->TotalText(), QStringLiteral("합계 : 0 원"));
    QCOMPARE(ui.view->GetSelectedExpenseId(), -1);

    // Selecting the placeholder row does not make it an expense.
    QTest::mouseClick(ui.list->viewport(), Qt::LeftButton, {},
                      ui.list->visualRect(ui.list->model()->index(0, 1)).center());
    // The row can be selected like any other, so a selected row alone does not mean that there is
    // an expense to open; the id of -1 tells.
    QCOMPARE(selectedRow(*ui.list), 0);
    QCOMPARE(ui.view->GetSelectedExpenseId(), -1);

    // Summary mode over the same range shows the same row under the summary's titles.
    QTest::mouseClick(ui.summary, Qt::LeftButton);
    QVERIFY(ui.view->IsSummary());
    QCOMPARE(shownRowTexts(*ui.list, 0), QStringList({"조회결과가 없습니다."}));
    QCOMPARE(ui.columnTitles->picture().bitmapId, 152);
}

void ListViewTest::selectedRowIsWhiteOnDarkGreen()
{
    TestDataDb dataDb;
    QVERIFY(addYearOfExpenses(dataDb));
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    ListWidgets ui(book.frame);
    QVERIFY(ui.complete());
    QTest::mouseClick(ui.summary, Qt::LeftButton);
    // Detail mode selects the first row by itself, so no click is needed before the colours are
    // read.
    QCOMPARE(selectedRow(*ui.list), 0);

    const QImage image = ui.list->viewport()->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    // Positions are in logical pixels, but the image may be larger on a dense screen. With a ratio
    // of 2, the point (4, 10) is read at (8, 20).
    auto pixel = [&](int x, int y) { return image.pixelColor(int(x * scale), int(y * scale)); };

    // The amount column is right-aligned, so its left edge is background.
    const QRect selected = ui.list->visualRect(ui.list->model()->index(0, 3));
    const QRect other = ui.list->visualRect(ui.list->model()->index(1, 3));
    QCOMPARE(pixel(selected.left() + 4, selected.center().y()), QColor(32, 100, 0));
    QCOMPARE(pixel(other.left() + 4, other.center().y()), QColor(Qt::white));

    // Its text is drawn in white; another row's in a dark colour.
    auto rowHas = [&](int row, auto predicate) {
        // Searches the shop name's cell, column 2, pixel by pixel, since the exact place of the
        // letters depends on the font.
        const QRect rect = ui.list->visualRect(ui.list->model()->index(row, 2));
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (predicate(pixel(x, y)))
                    return true;
        return false;
    };
    // The limits leave room for smoothed letter edges, which are seldom pure white or black.
    auto isWhite = [](const QColor& c) { return c.red() > 240 && c.green() > 240 && c.blue() > 240; };
    auto isDark = [](const QColor& c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; };
    QVERIFY(rowHas(0, isWhite));
    // The selection's own green does not count as dark, as its green part of 100 is above the
    // limit of 60. A hit would therefore come from the text.
    QVERIFY(!rowHas(0, isDark));
    QVERIFY(rowHas(1, isDark));
}

void ListViewTest::selectsAnExpenseByIdAndScrollsToIt()
{
    TestDataDb dataDb;
    // One expense for each day, with the day padded to two digits so that the times sort as text.
    // Newest first, 28 February is row 0 and 1 February is row 27.
    for (int day = 1; day <= 28; ++day)
        QVERIFY(dataDb.add(QStringLiteral("2010-02-%1 12:00:00").arg(day, 2, 10, QLatin1Char('0')), 4,
                           day * 100, QStringLiteral("가게%1").arg(day)));
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    ListWidgets ui(book.frame);
    QVERIFY(ui.complete());
    QTest::mouseClick(ui.summary, Qt::LeftButton);
    QCOMPARE(ui.list->model()->rowCount(), 28);

    // The last row (1 February) lies far below the visible rows.
    const int lastRow = 27;
    const int id = ui.list->model()->index(lastRow, 4).data().toInt();
    // Proves that the row starts out of sight; without this the check after the selection would
    // pass even if nothing scrolled.
    QVERIFY(!ui.list->viewport()->rect().intersects(
        ui.list->visualRect(ui.list->model()->index(lastRow, 0))));
    ui.view->SelectExpenseById(id);
    QCOMPARE(selectedRow(*ui.list), lastRow);
    QCOMPARE(ui.view->GetSelectedExpenseId(), id);
    QVERIFY(ui.list->viewport()->rect().intersects(
        ui.list->visualRect(ui.list->model()->index(lastRow, 0))));

    // An id that is not listed changes nothing.
    ui.view->SelectExpenseById(id + 1000);
    // The selection stays on the earlier row instead of being cleared.
    QCOMPARE(selectedRow(*ui.list), lastRow);
}

void ListViewTest::negativeAmountsLowerTheTotal()
{
    struct Expense {
        const char* time;
        int amount;
    };
    struct Case {
        const char* name;
        std::vector<Expense> expenses;
        const char* total;
    };
    // The large months add two amounts at the limit of 32 bits: 2 x 2,147,483,647 = 4,294,967,294.
    // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit an int before
    // the minus sign is applied.
    const Case cases[] = {
        {"approvals only", {{"2010-01-05 10:00:00", 10000}, {"2010-01-06 10:00:00", 2500}}, "합계 : 12,500 원"},
        {"a cancellation",
         {{"2010-01-05 10:00:00", 10000}, {"2010-01-06 10:00:00", 2500}, {"2010-01-07 10:00:00", -2500}},
         "합계 : 10,000 원"},
        {"cancellations exceed", {{"2010-01-05 10:00:00", 1000}, {"2010-02-05 10:00:00", -3000}}, "합계 : -2,000 원"},
        // Beyond 32 bits the total still adds up (each month's sum fits a row's 32-bit amount).
        {"a large year", {{"2010-01-05 10:00:00", 2000000000}, {"2010-02-05 10:00:00", 2000000000}},
         "합계 : 4,000,000,000 원"},
        {"a large month", {{"2010-01-05 10:00:00", 2147483647}, {"2010-01-06 10:00:00", 2147483647}},
         "합계 : 4,294,967,294 원"},
        {"a large month of cancellations",
         {{"2010-01-05 10:00:00", -2147483647 - 1}, {"2010-01-06 10:00:00", -2147483647 - 1}},
         "합계 : -4,294,967,296 원"},
    };
    for (const Case& c : cases) {
        TestDataDb dataDb;
        for (const Expense& e : c.expenses)
            QVERIFY(dataDb.add(e.time, 4, e.amount, "가게", e.amount < 0 ? kExpenseCancellation : kExpenseApproval));
        BookUnderTest book(dataDb);
        // The total is read in summary mode first and after the click in detail mode. Both must
        // agree, although one adds up months and the other single expenses.
        QVERIFY2(book.frame.ListView()->TotalText() == QString::fromUtf8(c.total), c.name);
        QTest::mouseClick(findWidget<QCheckBox>(book.frame, "summaryCheck"), Qt::LeftButton);
        QVERIFY2(!book.frame.ListView()->IsSummary(), c.name);
        QVERIFY2(book.frame.ListView()->TotalText() == QString::fromUtf8(c.total), c.name);
    }
}

void ListViewTest::monthSumsBeyond32BitsAndTheirTotalFit()
{
    // Every card spends twice the largest amount in one month: 20 rows past 32 bits, and a
    // total of eleven digits.
    TestDataDb dataDb;
    // Card types 0 to 19 with two expenses each in January give one summary row per card.
    for (int card = 0; card < 20; ++card) {
        QVERIFY(dataDb.add("2010-01-05 10:00:00", card, 2147483647, "가게"));
        QVERIFY(dataDb.add("2010-01-06 10:00:00", card, 2147483647, "가게"));
    }
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    ListWidgets ui(book.frame);
    QCOMPARE(ui.list->model()->rowCount(), 20);
    QCOMPARE(rowTexts(*ui.list, 0), QStringList({"삼성카드", "2010년 01월", "2 건", "4,294,967,294"}));
    // 20 x 4,294,967,294 = 85,899,345,880, so neither a month's sum nor the total may pass through
    // 32 bits on the way.
    QCOMPARE(ui.view->TotalText(), QStringLiteral("합계 : 85,899,345,880 원"));
    // In the total line's own font this text is wider than its rectangle.
    QVERIFY(QFontMetrics(totalFont()).horizontalAdvance(ui.view->TotalText()) > CQuilletView::kTotalRect.width());

    // Nothing of the total is drawn left of its rectangle: "합" stays inside.
    QImage picture(ui.view->size(), QImage::Format_RGB32);
    // Draws the whole view into a picture, so that anything spilling out of the total's rectangle
    // is caught too.
    ui.view->render(&picture);
    const QRect total = CQuilletView::kTotalRect;
    // Taken near the left edge at the height of the total line, where no text is expected. It
    // serves as the colour that everything else is compared with.
    const QRgb background = picture.pixel(2, total.top() + 2);
    const auto ink = [background](const QColor& pixel) { return pixel.rgb() != background; };
    // Limited to the picture's height, so that no pixel below its end is asked for if the
    // rectangle reaches further down.
    const int lines = std::min(total.bottom(), picture.height()) - total.top();
    const int inkLeftOfTheRectangle = countPixels(picture, QRect(0, total.top(), total.left(), lines), ink);
    const int inkInside =
        countPixels(picture, QRect(total.left(), total.top(), picture.width() - total.left(), lines), ink);
    // Makes sure that the total was drawn at all; on an empty picture the check for no ink on the
    // left would pass for nothing.
    QVERIFY(inkInside > 0);
    QCOMPARE(inkLeftOfTheRectangle, 0);
}

QTEST_MAIN(ListViewTest)
#include "ListViewTest.moc"
