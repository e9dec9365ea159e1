// The book as a desktop window: it fits a laptop's screen at its smallest and grows with the
// window; the list answers every change of what it is asked for; amounts and dates are read as the
// user sees them or refused with a word.

#include "BookTestSupport.h"

#include "book/CQuilletAddView.h"
#include "book/CQuilletChartView.h"
#include "book/CQuilletView.h"
#include "book/MenuTable.h"
#include "book/SpendingChartWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <QtTest>

#ifndef QUILLET_SCREENSHOT_DIR
#error "QUILLET_SCREENSHOT_DIR names the folder the screenshots go to"
#endif

namespace {

const QDateTime kNow(QDate(2026, 3, 5), QTime(9, 0, 0));
// A laptop's 1366x768 screen less a desktop's panel.
constexpr int kLaptopWindowHeight = 680;
const QString kLongShop = QStringLiteral("스타벅스 서울역사점 2층 매장");

const SampleExpense kSpending[] = {
    {"2026-01-10 12:00:00", 4, 10000, "김밥천국"},
    {"2026-02-14 19:30:00", 14, 9900, "GS25 역삼점"},
    {"2026-03-01 15:00:00", 4, 30000, "현대오일뱅크 강남주유소"},
    {"2026-03-04 10:00:00", 14, 12500, "스타벅스 서울역사점 2층 매장"},
    {"2026-12-20 10:00:00", 4, 216600, "이마트 성수점"},
};

void saveScreenshot(QWidget& window, const char* name)
{
    const QDir folder(QStringLiteral(QUILLET_SCREENSHOT_DIR));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    QVERIFY(window.grab().save(folder.filePath(QString::fromLatin1(name))));
}

// The visible controls of a view that do not lie wholly inside it.
QStringList controlsOutside(const QWidget& view)
{
    QStringList outside;
    for (const QWidget* child : view.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && !view.rect().contains(child->geometry()))
            outside << QStringLiteral("%1 %2").arg(QString::fromLatin1(child->metaObject()->className()),
                                                   child->objectName());
    }
    return outside;
}

void openDetailMode(const CMainFrame& frame)
{
    QTest::mouseClick(findWidget<QCheckBox>(frame, "summaryCheck"), Qt::LeftButton);
}

} // namespace

class DesktopWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() { clock_ = std::make_unique<PinnedClock>(kNow); }
    void cleanup() { clock_.reset(); }

    void atItsSmallestEveryViewFitsALaptopScreen_data();
    void atItsSmallestEveryViewFitsALaptopScreen();
    void widenedTheListShowsWholeShopNames();
    void theListFollowsADateChange();
    void aChartMonthClosedGivesTheRangeBack();
    void theEntryStoresOnlyWhatTheUserSaw_data();
    void theEntryStoresOnlyWhatTheUserSaw();

private:
    std::unique_ptr<PinnedClock> clock_;
};

void DesktopWindowTest::atItsSmallestEveryViewFitsALaptopScreen_data()
{
    QTest::addColumn<int>("openCommand");
    QTest::newRow("list") << 0;
    QTest::newRow("entry") << int(kCommandOpenEntry);
    QTest::newRow("settings") << int(kCommandOpenSettings);
    QTest::newRow("import") << int(kCommandImport);
    QTest::newRow("chart") << int(kCommandOpenChart);
    QTest::newRow("trash") << int(kCommandOpenTrash);
    QTest::newRow("rules") << int(kCommandOpenRules);
    QTest::newRow("unrecognised") << int(kCommandOpenUnrecognised);
    QTest::newRow("layouts") << int(kCommandOpenLayouts);
}

void DesktopWindowTest::atItsSmallestEveryViewFitsALaptopScreen()
{
    QFETCH(int, openCommand);
    TestDataDb dataDb;
    QVERIFY(dataDb.addSamples(kSpending));
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    openDetailMode(book.frame);
    if (openCommand != 0)
        QVERIFY(runCommand(book.frame, openCommand));

    book.frame.resize(book.frame.minimumSizeHint());
    QTRY_COMPARE(book.frame.size(), book.frame.minimumSizeHint());
    QCOMPARE(book.frame.width(), 480);
    QVERIFY2(book.frame.height() <= kLaptopWindowHeight, qPrintable(QString::number(book.frame.height())));
    QWidget* view = book.frame.ActiveView();
    QCOMPARE(controlsOutside(*view), QStringList());
    if (openCommand == 0) {
        // The list gives up rows, not its total: the total line stays under the list.
        auto* list = findWidget<QTableView>(book.frame, "expenseList");
        QVERIFY(list->geometry().bottom() < CQuilletView::TotalRectIn(view->size()).top());
        QVERIFY(CQuilletView::TotalRectIn(view->size()).bottom() <= view->height());
        saveScreenshot(book.frame, "book-window-smallest.png");
    }
}

void DesktopWindowTest::widenedTheListShowsWholeShopNames()
{
    TestDataDb dataDb;
    QVERIFY(dataDb.addSamples(kSpending));
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    openDetailMode(book.frame);
    auto* list = findWidget<QTableView>(book.frame, "expenseList");
    constexpr int kShopColumn = 2;
    const int longRow = 1; // newest first: 이마트 성수점, then the long Starbucks
    QCOMPARE(list->model()->index(longRow, kShopColumn).data().toString(), kLongShop);
    QCOMPARE(list->model()->index(longRow, kShopColumn).data(Qt::ToolTipRole).toString(), kLongShop);
    const int shopWidth = QFontMetrics(list->font()).horizontalAdvance(kLongShop);
    // At the phone's width the name is cut with "…" (and whole on hover); widened, it shows whole.
    QVERIFY(list->columnWidth(kShopColumn) < shopWidth);
    QCOMPARE(list->textElideMode(), Qt::ElideRight);

    book.frame.resize(1200, 760);
    QTRY_COMPARE(book.frame.size(), QSize(1200, 760));
    QWidget* view = book.frame.ActiveView();
    QVERIFY(list->width() > 1100);
    QVERIFY(list->columnWidth(kShopColumn) > shopWidth);
    // The list takes the height; the total stays under it, at the window's right.
    const QRect total = CQuilletView::TotalRectIn(view->size());
    QVERIFY(list->geometry().bottom() < total.top());
    QVERIFY(list->geometry().bottom() > view->height() - 120);
    QCOMPARE(total.right(), view->width() - 11);
    QCOMPARE(controlsOutside(*view), QStringList());
    saveScreenshot(book.frame, "book-window-1200x760.png");

    // Every task view grows the same way; back at the phone's size the list is as it was.
    QVERIFY(runCommand(book.frame, kCommandOpenUnrecognised));
    QVERIFY(findWidget<QTableView>(book.frame, "unrecognisedList")->width() > 1100);
    QCOMPARE(controlsOutside(*book.frame.ActiveView()), QStringList());
    QVERIFY(runCommand(book.frame, kCommandCloseUnrecognised));
    QVERIFY(runCommand(book.frame, kCommandOpenChart));
    auto* chartView = qobject_cast<CQuilletChartView*>(book.frame.ActiveView());
    QVERIFY(chartView);
    QVERIFY(chartView->Chart()->width() >= 1100);
    saveScreenshot(book.frame, "book-chart-1200x760.png");
}

void DesktopWindowTest::theListFollowsADateChange()
{
    TestDataDb dataDb;
    QVERIFY(dataDb.addSamples(kSpending));
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    openDetailMode(book.frame);
    CQuilletView* list = book.frame.ListView();
    QCOMPARE(qint64(list->Total()), qint64(10000 + 9900 + 30000 + 12500 + 216600));

    // A date typed into the picker, as a user does: the rows and the total follow once it is in.
    auto* toDate = findWidget<QDateEdit>(book.frame, "toDate");
    toDate->setFocus();
    toDate->setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClicks(toDate, QStringLiteral("03"));
    QTest::keyClick(toDate, Qt::Key_Tab);
    QTRY_COMPARE(qint64(list->Total()), qint64(10000 + 9900 + 30000 + 12500));
    QCOMPARE(list->ListModel().rowCount(), 4);

    // The calendar's pick, and the card filter after it.
    auto* fromDate = findWidget<QDateEdit>(book.frame, "fromDate");
    fromDate->setDate(QDate(2026, 3, 1));
    QTRY_COMPARE(qint64(list->Total()), qint64(30000 + 12500));
    auto* cards = findWidget<QComboBox>(book.frame, "cardFilter");
    cards->setCurrentIndex(cards->findText(QStringLiteral("하나BC")));
    emit cards->activated(cards->currentIndex());
    QCOMPARE(qint64(list->Total()), qint64(12500));

    // A day the month lacks, typed into the range, is refused with a word: the picker keeps the
    // day it showed and the list keeps its range.
    fromDate->setDate(QDate(2026, 2, 3));
    QTRY_COMPARE(qint64(list->Total()), qint64(9900 + 12500));
    QVERIFY(book.prompter.prompts.empty());
    fromDate->setFocus();
    fromDate->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(fromDate, QStringLiteral("30"));
    QTest::keyClick(fromDate, Qt::Key_Tab);
    QCOMPARE(book.prompter.prompts.size(), std::size_t(1));
    QCOMPARE(book.prompter.prompts.front().caption, kNoticeCaption);
    QVERIFY2(book.prompter.prompts.front().text.startsWith(QStringLiteral("날짜: \"2026-02-30\"")),
             qPrintable(book.prompter.prompts.front().text));
    QCOMPARE(fromDate->date(), QDate(2026, 2, 3));
    QCOMPARE(qint64(list->Total()), qint64(9900 + 12500));
}

void DesktopWindowTest::aChartMonthClosedGivesTheRangeBack()
{
    TestDataDb dataDb;
    QVERIFY(dataDb.addSamples(kSpending));
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    CQuilletView* list = book.frame.ListView();
    const qint64 year = list->Total();

    QVERIFY(runCommand(book.frame, kCommandOpenChart));
    auto* chartView = qobject_cast<CQuilletChartView*>(book.frame.ActiveView());
    QVERIFY(chartView);
    QTest::keyClick(chartView->Chart(), Qt::Key_End);
    QTest::keyClick(chartView->Chart(), Qt::Key_Return);
    QCOMPARE(book.frame.ActiveView(), static_cast<QWidget*>(list));
    QCOMPARE(book.frame.CurrentMenuId(), int(kMenuChartMonth));
    QCOMPARE(qint64(list->Total()), qint64(216600));

    // An expense stored meanwhile is in the year the list returns to: the query runs again.
    QVERIFY(dataDb.add(QStringLiteral("2026-06-01 10:00:00"), 4, 1000, QStringLiteral("문구점")));
    QVERIFY(runCommand(book.frame, kCommandCloseChartMonth));
    QCOMPARE(book.frame.CurrentMenuId(), int(kMenuList));
    QVERIFY(list->IsSummary());
    QCOMPARE(findWidget<QDateEdit>(book.frame, "fromDate")->date(), QDate(2026, 1, 1));
    QCOMPARE(findWidget<QDateEdit>(book.frame, "toDate")->date(), QDate(2026, 12, 31));
    QCOMPARE(qint64(list->Total()), year + 1000);
    QVERIFY(book.prompter.prompts.empty());
}

void DesktopWindowTest::theEntryStoresOnlyWhatTheUserSaw_data()
{
    QTest::addColumn<QString>("amountKeys"); // typed into the amount field; empty: nothing typed
    QTest::addColumn<QString>("pasted");     // then pasted over it
    QTest::addColumn<QString>("dayKeys");    // typed over the date's day
    QTest::addColumn<QString>("shown");      // what the amount field shows before the save
    QTest::addColumn<int>("stored");         // the amount stored, or -1: nothing stored, a notice
    QTest::newRow("typed, grouped while typing") << "1234567" << "" << "" << "1,234,567" << 1234567;
    QTest::newRow("pasted with zero decimals") << "" << "12,500.00" << "" << "12,500.00" << 12500;
    QTest::newRow("pasted with won decimals") << "" << "12,500.50" << "" << "12,500.50" << -1;
    QTest::newRow("empty") << "" << "" << "" << "" << -1;
    QTest::newRow("letters stay to be seen") << "12a" << "" << "" << "12a" << -1;
    QTest::newRow("past the store's range") << "3000000000" << "" << "" << "3,000,000,000" << -1;
    QTest::newRow("an impossible day") << "5000" << "" << "30" << "5,000" << 5000;
}

void DesktopWindowTest::theEntryStoresOnlyWhatTheUserSaw()
{
    QFETCH(QString, amountKeys);
    QFETCH(QString, pasted);
    QFETCH(QString, dayKeys);
    QFETCH(QString, shown);
    QFETCH(int, stored);
    TestDataDb dataDb;
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    openDetailMode(book.frame);
    QVERIFY(runCommand(book.frame, kCommandOpenEntry));
    QWidget* entry = book.frame.ActiveView();

    auto* date = findWidget<QDateEdit>(*entry, "dateEdit");
    date->setDate(QDate(2026, 2, 3));
    auto* amount = findWidget<QLineEdit>(*entry, "amountEdit");
    amount->setFocus();
    QTest::keyClicks(amount, amountKeys);
    if (!pasted.isEmpty()) {
        QApplication::clipboard()->setText(pasted);
        amount->selectAll();
        amount->paste();
    }
    QCOMPARE(amount->text(), shown);
    if (!dayKeys.isEmpty()) {
        date->setFocus();
        date->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(date, dayKeys);
        // The keystroke that makes a day February lacks is refused with a word; the field keeps
        // the day it showed, and that is the day stored.
        QCOMPARE(book.prompter.prompts.size(), std::size_t(1));
        QCOMPARE(book.prompter.prompts.front().caption, kNoticeCaption);
        QVERIFY2(book.prompter.prompts.front().text.startsWith(QStringLiteral("사용일자: \"2026-02-30\"")),
                 qPrintable(book.prompter.prompts.front().text));
        QCOMPARE(date->text(), QStringLiteral("2026-02-03"));
    }

    book.prompter.answerNext(true);
    QVERIFY(runCommand(book.frame, kCommandSaveExpense));
    if (stored < 0) {
        QCOMPARE(dataDb.expenseCount(), 0);
        QCOMPARE(book.prompter.prompts.size(), std::size_t(1));
        const Prompt notice = book.prompter.prompts.front();
        QCOMPARE(notice.caption, kNoticeCaption);
        // The notice names the field it refuses.
        QVERIFY2(notice.text.startsWith(QStringLiteral("사용금액: ")), qPrintable(notice.text));
        QCOMPARE(book.frame.ActiveView(), entry);
        QCOMPARE(amount->text(), shown);
        return;
    }
    QCOMPARE(dataDb.expenseCount(), 1);
    QCOMPARE(dataDb.expenses().front().amount, stored);
    QCOMPARE(dataDb.expenses().front().expenseTime.left(10), QStringLiteral("2026-02-03"));
}

QTEST_MAIN(DesktopWindowTest)
#include "DesktopWindowTest.moc"
