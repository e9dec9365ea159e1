// The spending chart over a real data.db: the bars read back from the chart's series, the list's
// range and card filter, a month picked by click, keys or menu opening that month in the list,
// refresh after a change; and the axis steps and card colours it is drawn with.

#include "BookTestSupport.h"
#include "book/ColourDifference.h"

#include "book/CQuilletChartView.h"
#include "book/CQuilletView.h"
#include "book/CardColours.h"
#include "book/ManwonScale.h"
#include "book/MenuTable.h"
#include "book/SpendingChartWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTextDocument>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QStackedBarSeries>
#include <QtTest>

#include <limits>

namespace {

const QDateTime kNow(QDate(2010, 6, 15), QTime(12, 0, 0));

// A half year of 2010 with a cancellation that nets a card's month out and a month whose only
// expense is a cancellation, and two expenses just outside the year.
const SampleExpense kSpending[] = {
    {"2009-12-31 23:59:59", 4, 7000, "편의점"},     {"2010-01-10 12:00:00", 4, 10000, "김밥천국"},
    {"2010-01-15 08:05:00", 14, 4100, "스타벅스"},  {"2010-01-20 19:00:00", 4, 5000, "버스"},
    {"2010-02-03 08:09:00", 14, -4100, "스타벅스"}, {"2010-02-14 19:30:00", 0, 9900, "GS25"},
    {"2010-03-01 15:00:00", 14, 30000, "주유소"},   {"2010-03-05 10:00:00", 4, 56000, "이마트"},
    {"2010-05-02 11:00:00", 7, -20000, "롯데마트"}, {"2011-01-01 00:00:00", 4, 8000, "편의점"},
};

CQuilletChartView* openChart(CMainFrame& frame)
{
    if (!runCommand(frame, kCommandOpenChart))
        return nullptr;
    return qobject_cast<CQuilletChartView*>(frame.ActiveView());
}

// Every bar set as "name: v1 v2 ...", bottom of the stack first.
QStringList barLines(const SpendingChartWidget& chart)
{
    QStringList lines;
    for (QBarSet* set : chart.bars()->barSets()) {
        QStringList values;
        for (int i = 0; i < set->count(); ++i)
            values << QString::number(qint64(set->at(i)));
        lines << set->label() + QStringLiteral(": ") + values.join(u' ');
    }
    return lines;
}

QStringList totalTexts(const SpendingChartWidget& chart)
{
    QStringList texts;
    for (int i = 0; i < chart.monthCount(); ++i)
        texts << chart.totalText(i);
    return texts;
}

void setListRange(const CMainFrame& frame, const QString& card, const QDate& from, const QDate& to)
{
    auto* cards = findWidget<QComboBox>(frame, "cardFilter");
    cards->setCurrentIndex(cards->findText(card));
    findWidget<QDateEdit>(frame, "fromDate")->setDate(from);
    findWidget<QDateEdit>(frame, "toDate")->setDate(to);
}

// The middle of a month's bar (its column at the zero line when it has none), where a user taps.
QPoint barPoint(SpendingChartWidget& chart, int month, qint64 total)
{
    const QPointF scenePoint = chart.chart()->mapToPosition(QPointF(month, total / 2.0), chart.bars());
    return chart.mapFromScene(scenePoint);
}

} // namespace

class ChartViewTest : public QObject {
    Q_OBJECT

private slots:
    void init() { clock_ = std::make_unique<PinnedClock>(kNow); }
    void cleanup() { clock_.reset(); }

    void barsAreTheMonthsNetByCard();
    void followsTheListsRangeAndCardFilter();
    void clickOnAMonthListsItsExpenses_data();
    void clickOnAMonthListsItsExpenses();
    void keysAndMenuPickAMonth();
    void refreshAndReopenShowWhatDataDbHoldsNow();
    void amountAxisStepsInManwon_data();
    void shortAmountsForNarrowColumns();
    void amountAxisStepsInManwon();
    void everyCardIndexHasItsOwnFixedColour();
    void colourDifferenceMatchesThePublishedPairs();
    void totalsStandByTheirBars();
    void amountAxisFitsTheBars();
    void shownCardsDifferClearlyAndTheAxisEndsNearTheTallestBar();
    void longRangesThinTheirNames_data();
    void longRangesThinTheirNames();

private:
    std::unique_ptr<PinnedClock> clock_;
};

void ChartViewTest::barsAreTheMonthsNetByCard()
{
    TestDataDb dataDb;
    QVERIFY(dataDb.addSamples(kSpending));
    BookUnderTest book(dataDb);
    CQuilletChartView* view = openChart(book.frame);
    QVERIFY(view);
    QCOMPARE(book.frame.CurrentMenuId(), int(kMenuChart));
    SpendingChartWidget& chart = *view->Chart();

    // The year of the list, every month present; cards in the card table's order.
    QCOMPARE(chart.monthCount(), 12);
    QCOMPARE(barLines(chart), QStringList({
                                  "삼성카드: 0 9900 0 0 0 0 0 0 0 0 0 0",
                                  "KB카드: 15000 0 56000 0 0 0 0 0 0 0 0 0",
                                  "농협BC체크: 0 0 0 0 -20000 0 0 0 0 0 0 0",
                                  "하나BC: 4100 -4100 30000 0 0 0 0 0 0 0 0 0",
                              }));
    // A month without spending has no total; one below zero has its total below its bar.
    QCOMPARE(totalTexts(chart), QStringList({"19,100", "5,800", "86,000", "", "-20,000", "", "", "", "", "", "",
                                             ""}));
    QCOMPARE(chart.monthText(0), QStringLiteral("1월"));
    QCOMPARE(chart.monthText(11), QStringLiteral("12월"));
    for (QBarSet* set : chart.bars()->barSets())
        QCOMPARE(set->color(), cardColour(CQuilletDoc::GetCardTypeIndex(set->label())));

    // The month below zero is inside the amount axis, which steps in 만원.
    const QList<QAbstractAxis*> vertical = chart.chart()->axes(Qt::Vertical);
    QCOMPARE(vertical.size(), 1);
    auto* axis = qobject_cast<QCategoryAxis*>(vertical.front());
    QVERIFY(axis);
    QVERIFY(axis->min() <= -20000);
    QVERIFY(axis->max() >= 86000);
    QVERIFY(axis->count() <= 8);
    for (const QString& label : axis->categoriesLabels()) {
        QCOMPARE(qint64(axis->endValue(label)) % 10000, 0);
        QVERIFY2(label == QStringLiteral("0") || label.endsWith(QStringLiteral("만원")), qPrintable(label));
    }

    // The legend names the cards present, in the same order.
    QTextDocument legend;
    legend.setHtml(findWidget<QLabel>(*view, "chartLegend")->text());
    QCOMPARE(legend.toPlainText().simplified(), QStringLiteral("■ 삼성카드 ■ KB카드 ■ 농협BC체크 ■ 하나BC"));

    // The same sum as the list's year under it.
    QCOMPARE(view->TotalText(), QStringLiteral("합계 : 90,900 원"));
    QCOMPARE(view->TotalText(), book.frame.ListView()->TotalText());
    QCOMPARE(findWidget<QLabel>(*view, "chartRange")->text(), QStringLiteral("2010-01-01 ~ 2010-12-31   전체"));
    QVERIFY(book.prompter.prompts.empty());
}

void ChartViewTest::followsTheListsRangeAndCardFilter()
{
    TestDataDb dataDb;
    QVERIFY(dataDb.addSamples(kSpending));
    BookUnderTest book(dataDb);
    setListRange(book.frame, QStringLiteral("KB카드"), QDate(2009, 12, 1), QDate(2010, 2, 15));

    CQuilletChartView* view = openChart(book.frame);
    QVERIFY(view);
    SpendingChartWidget& chart = *view->Chart();
    QCOMPARE(barLines(chart), QStringList({"KB카드: 7000 15000 0"}));
    QCOMPARE(chart.monthText(0), QStringLiteral("12월"));
    QCOMPARE(view->TotalText(), QStringLiteral("합계 : 22,000 원"));
    QCOMPARE(findWidget<QLabel>(*view, "chartRange")->text(), QStringLiteral("2009-12-01 ~ 2010-02-15   KB카드"));

    // A range with nothing in it: the months are there, without bars or legend.
    runCommand(book.frame, kCommandCloseChart);
    setListRange(book.frame, QStringLiteral("하나BC"), QDate(2010, 7, 1), QDate(2010, 9, 30));
    view = openChart(book.frame);
    QVERIFY(view);
    QCOMPARE(view->Chart()->monthCount(), 3);
    QVERIFY(view->Chart()->bars()->barSets().isEmpty());
    QVERIFY(findWidget<QLabel>(*view, "chartLegend")->isHidden());
    QCOMPARE(view->TotalText(), QStringLiteral("합계 : 0 원"));

    // From the picker's earliest day: the last hundred years, and the range line says so.
    runCommand(book.frame, kCommandCloseChart);
    setListRange(book.frame, QStringLiteral("전체"), QDate(1752, 9, 14), QDate(2010, 12, 31));
    view = openChart(book.frame);
    QVERIFY(view);
    QCOMPARE(view->Chart()->monthCount(), 1200);
    QCOMPARE(findWidget<QLabel>(*view, "chartRange")->text(), QStringLiteral("1911-01-01 ~ 2010-12-31   전체"));
    QCOMPARE(view->TotalText(), QStringLiteral("합계 : 97,900 원"));
}

void ChartViewTest::clickOnAMonthListsItsExpenses_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("month");
    QTest::addColumn<QDate>("listFrom");
    QTest::addColumn<QDate>("listTo");
    QTest::addColumn<QStringList>("shops");

    const QDate yearStart(2010, 1, 1);
    const QDate yearEnd(2010, 12, 31);
    QTest::newRow("March, two cards") << "전체" << yearStart << yearEnd << 2 << QDate(2010, 3, 1)
                                      << QDate(2010, 3, 31) << QStringList{"이마트", "주유소"};
    QTest::newRow("May, below zero") << "전체" << yearStart << yearEnd << 4 << QDate(2010, 5, 1)
                                     << QDate(2010, 5, 31) << QStringList{"롯데마트"};
    QTest::newRow("April, without spending") << "전체" << yearStart << yearEnd << 3 << QDate(2010, 4, 1)
                                             << QDate(2010, 4, 30) << QStringList{};
    // The month's days stop where the range stops, and the card filter stays: the list sums what
    // the bar showed.
    QTest::newRow("KB카드, January cut by the range")
        << "KB카드" << QDate(2009, 12, 20) << QDate(2010, 1, 15) << 1 << QDate(2010, 1, 1)
        << QDate(2010, 1, 15) << QStringList{"김밥천국"};
    QTest::newRow("December of the year before")
        << "KB카드" << QDate(2009, 12, 20) << QDate(2010, 1, 15) << 0 << QDate(2009, 12, 20)
        << QDate(2009, 12, 31) << QStringList{"편의점"};
}

void ChartViewTest::clickOnAMonthListsItsExpenses()
{
    QFETCH(QString, card);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, month);
    QFETCH(QDate, listFrom);
    QFETCH(QDate, listTo);
    QFETCH(QStringList, shops);

    TestDataDb dataDb;
    QVERIFY(dataDb.addSamples(kSpending));
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    setListRange(book.frame, card, from, to);
    CQuilletChartView* view = openChart(book.frame);
    QVERIFY(view);
    SpendingChartWidget& chart = *view->Chart();
    const qint64 monthTotal = view->Series().months[std::size_t(month)].total;

    QTest::mouseClick(chart.viewport(), Qt::LeftButton, {}, barPoint(chart, month, monthTotal));

    CQuilletView* list = book.frame.ListView();
    QCOMPARE(book.frame.ActiveView(), static_cast<QWidget*>(list));
    QCOMPARE(book.frame.CurrentMenuId(), int(kMenuChartMonth));
    QVERIFY(!list->IsSummary());
    QVERIFY(!findWidget<QCheckBox>(book.frame, "summaryCheck")->isChecked());
    QCOMPARE(findWidget<QDateEdit>(book.frame, "fromDate")->date(), listFrom);
    QCOMPARE(findWidget<QDateEdit>(book.frame, "toDate")->date(), listTo);
    QCOMPARE(findWidget<QComboBox>(book.frame, "cardFilter")->currentText(), card);
    QCOMPARE(qint64(list->Total()), monthTotal);

    QStringList listedShops;
    if (list->GetSelectedExpenseId() >= 0) {
        for (int row = 0; row < list->ListModel().rowCount(); ++row)
            listedShops << list->ListModel().text(row, 2);
    }
    QCOMPARE(listedShops, shops);
}

void ChartViewTest::keysAndMenuPickAMonth()
{
    TestDataDb dataDb;
    QVERIFY(dataDb.addSamples(kSpending));
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    CQuilletChartView* view = openChart(book.frame);
    QVERIFY(view);
    SpendingChartWidget* chart = view->Chart();
    QVERIFY(chart->hasFocus());

    // "상세보기" and Enter before a month is picked: nothing happens.
    QCOMPARE(chart->selectedMonth(), -1);
    QVERIFY(runCommand(book.frame, kCommandChartShowMonth));
    QTest::keyClick(chart, Qt::Key_Return);
    QCOMPARE(book.frame.ActiveView(), static_cast<QWidget*>(view));

    const struct {
        Qt::Key key;
        int month;
    } steps[] = {{Qt::Key_Right, 0}, {Qt::Key_Right, 1}, {Qt::Key_Left, 0}, {Qt::Key_Left, 0},
                 {Qt::Key_End, 11},  {Qt::Key_Right, 11}, {Qt::Key_Home, 0}, {Qt::Key_Right, 1}};
    for (const auto& step : steps) {
        QTest::keyClick(chart, step.key);
        QCOMPARE(chart->selectedMonth(), step.month);
    }
    QTest::keyClick(chart, Qt::Key_Enter);
    QCOMPARE(book.frame.ActiveView(), static_cast<QWidget*>(book.frame.ListView()));
    QCOMPARE(findWidget<QDateEdit>(book.frame, "fromDate")->date(), QDate(2010, 2, 1));
    QCOMPARE(qint64(book.frame.ListView()->Total()), qint64(5800));

    // The month is a view of its own: Escape gives the list the year it had, in its summary.
    QTest::keyClick(book.frame.ListView(), Qt::Key_Escape);
    QCOMPARE(book.frame.CurrentMenuId(), int(kMenuList));
    QCOMPARE(findWidget<QDateEdit>(book.frame, "fromDate")->date(), QDate(2010, 1, 1));
    QCOMPARE(findWidget<QDateEdit>(book.frame, "toDate")->date(), QDate(2010, 12, 31));
    QVERIFY(book.frame.ListView()->IsSummary());

    // The menu's "상세보기" on a picked month, from a fresh chart over the list's new range.
    setListRange(book.frame, QStringLiteral("전체"), QDate(2010, 1, 1), QDate(2010, 6, 30));
    view = openChart(book.frame);
    QVERIFY(view);
    QCOMPARE(view->Chart()->selectedMonth(), -1);
    QTest::keyClick(view->Chart(), Qt::Key_Left);
    QCOMPARE(view->Chart()->selectedMonth(), 5);
    QVERIFY(runCommand(book.frame, kCommandChartShowMonth));
    QCOMPARE(findWidget<QDateEdit>(book.frame, "fromDate")->date(), QDate(2010, 6, 1));
    QCOMPARE(findWidget<QDateEdit>(book.frame, "toDate")->date(), QDate(2010, 6, 30));
    QVERIFY(book.prompter.prompts.empty());
}

void ChartViewTest::refreshAndReopenShowWhatDataDbHoldsNow()
{
    TestDataDb dataDb;
    QVERIFY(dataDb.addSamples(kSpending));
    BookUnderTest book(dataDb);
    CQuilletChartView* view = openChart(book.frame);
    QVERIFY(view);
    QCOMPARE(view->Chart()->totalText(2), QStringLiteral("86,000"));
    QTest::keyClick(view->Chart(), Qt::Key_Right);

    // The watcher stores an expense through its own connection: "새로고침" shows it and keeps the
    // picked month.
    QVERIFY(dataDb.add("2010-03-20 18:00:00", 4, 14000, "교보문고"));
    QCOMPARE(view->Chart()->totalText(2), QStringLiteral("86,000"));
    QVERIFY(runCommand(book.frame, kCommandChartRefresh));
    QCOMPARE(view->Chart()->totalText(2), QStringLiteral("100,000"));
    QCOMPARE(barLines(*view->Chart()).at(1), QStringLiteral("KB카드: 15000 0 70000 0 0 0 0 0 0 0 0 0"));
    QCOMPARE(view->Chart()->selectedMonth(), 0);
    QCOMPARE(view->TotalText(), QStringLiteral("합계 : 104,900 원"));

    // An expense deleted meanwhile is gone from a chart opened again.
    QVERIFY(runCommand(book.frame, kCommandCloseChart));
    const std::vector<StoredExpense> stored = dataDb.expenses();
    const auto bus = std::find_if(stored.begin(), stored.end(),
                                  [](const StoredExpense& e) { return e.storeName == QStringLiteral("버스"); });
    QVERIFY(bus != stored.end());
    QVERIFY(book.document.removeExpense(bus->id));
    view = openChart(book.frame);
    QVERIFY(view);
    QCOMPARE(view->Chart()->totalText(0), QStringLiteral("14,100"));
}

void ChartViewTest::amountAxisStepsInManwon_data()
{
    QTest::addColumn<qint64>("lowest");
    QTest::addColumn<qint64>("highest");
    QTest::addColumn<int>("maxSteps");
    QTest::addColumn<qint64>("low");
    QTest::addColumn<qint64>("high");
    QTest::addColumn<qint64>("step");

    QTest::newRow("nothing spent: one step of 1만원") << 0LL << 0LL << 6 << 0LL << 10000LL << 10000LL;
    QTest::newRow("small amounts still step by 1만원") << 0LL << 8500LL << 6 << 0LL << 10000LL << 10000LL;
    QTest::newRow("a top on a step") << 0LL << 60000LL << 6 << 0LL << 60000LL << 10000LL;
    QTest::newRow("just past six steps of 1만원") << 0LL << 60001LL << 6 << 0LL << 70000LL << 20000LL;
    // Either end of the axis is the next 만원 past the values, not the next tick.
    QTest::newRow("a month below zero") << -20000LL << 111800LL << 6 << -20000LL << 120000LL << 50000LL;
    QTest::newRow("a small cancellation beside large payments")
        << -4100LL << 300000LL << 6 << -10000LL << 300000LL << 100000LL;
    QTest::newRow("the sliver below zero counts as a step") << -1LL << 60000LL << 6 << -10000LL << 60000LL << 20000LL;
    QTest::newRow("only below zero") << -45000LL << 0LL << 6 << -50000LL << 0LL << 10000LL;
    QTest::newRow("a year's spending of millions") << 0LL << 1604936LL << 6 << 0LL << 1610000LL << 500000LL;
    QTest::newRow("beyond 32 bits") << 0LL << 6000000000LL << 6 << 0LL << 6000000000LL << 1000000000LL;
    QTest::newRow("a single step allowed") << 0LL << 35000LL << 1 << 0LL << 40000LL << 50000LL;
}

void ChartViewTest::shortAmountsForNarrowColumns()
{
    const struct {
        std::int64_t won;
        const char* text;
    } cases[] = {
        {0, "0"},           {9999, "9,999"},        {-4100, "-4,100"},      {10000, "1만"},
        {216600, "21.7만"}, {216499, "21.6만"},     {-20000, "-2만"},       {-216650, "-21.7만"},
        {1604936, "160.5만"}, {99999999, "1억"},   {123456789, "1.2억"},   {150000000000, "1,500억"},
        {std::numeric_limits<std::int64_t>::min(), "-92,233,720,368.5억"},
    };
    for (const auto& c : cases)
        QCOMPARE(QString::fromStdU16String(shortAmount(c.won)), QString::fromUtf8(c.text));
}

void ChartViewTest::amountAxisStepsInManwon()
{
    QFETCH(qint64, lowest);
    QFETCH(qint64, highest);
    QFETCH(int, maxSteps);
    QFETCH(qint64, low);
    QFETCH(qint64, high);
    QFETCH(qint64, step);

    const ManwonScale scale = manwonScale(lowest, highest, maxSteps);
    QCOMPARE(qint64(scale.low), low);
    QCOMPARE(qint64(scale.high), high);
    QCOMPARE(qint64(scale.step), step);

    // The ticks: the steps from zero that lie on the axis, each labelled in 만원.
    const std::vector<std::int64_t> ticks = manwonTicks(scale);
    QVERIFY(!ticks.empty());
    QVERIFY(std::find(ticks.begin(), ticks.end(), 0) != ticks.end());
    QVERIFY(ticks.back() <= high && high - ticks.back() < step);
    for (const std::int64_t tick : ticks) {
        QCOMPARE(qint64(tick % step), 0LL);
        QVERIFY(tick >= low);
    }
}

void ChartViewTest::everyCardIndexHasItsOwnFixedColour()
{
    const struct {
        qint64 won;
        const char16_t* label;
    } labels[] = {{0, u"0"}, {50000, u"5만원"}, {15000000, u"1,500만원"}, {-50000, u"-5만원"},
                  {6000000000, u"600,000만원"}};
    for (const auto& l : labels)
        QCOMPARE(manwonLabel(l.won), std::u16string(l.label));

    // The 20 cards of the table and the cards appended after them: a valid colour each, the same
    // at every call, and no two cards of the first 60 alike.
    QList<QRgb> seen;
    for (int card = 0; card < 60; ++card) {
        const QColor colour = cardColour(card);
        QVERIFY(colour.isValid());
        QCOMPARE(cardColour(card), colour);
        QVERIFY2(!seen.contains(colour.rgb()), qPrintable(QStringLiteral("card %1").arg(card)));
        seen << colour.rgb();
    }
    QVERIFY(cardColour(-1).isValid());
    QVERIFY(cardColour(std::numeric_limits<std::int32_t>::max()).isValid());
    // The two cards of the list's filter stand far apart.
    const QColor kb = cardColour(4);
    const QColor hana = cardColour(14);
    QVERIFY(std::abs(kb.hue() - hana.hue()) > 90);

    // The cards of the table look different from each other: no pair closer than the closest
    // pair of the twenty-colour palette the first twenty come from, and the appended cards that
    // once looked alike (롯데카드 and 하나체크 two reds, 신한카드 and NH카드 two greens) far apart.
    for (int first = 0; first < kPickedCardColours; ++first) {
        for (int second = first + 1; second < kPickedCardColours; ++second) {
            const double difference = colourDifference(cardColour(first), cardColour(second));
            QVERIFY2(difference >= 12, qPrintable(QStringLiteral("%1 and %2: %3")
                                                     .arg(CQuilletDoc::GetCardTypeName(first),
                                                          CQuilletDoc::GetCardTypeName(second))
                                                     .arg(difference)));
        }
    }
    const struct {
        const char* first;
        const char* second;
    } onceAlike[] = {{"롯데카드", "하나체크"}, {"신한카드", "NH카드"}, {"신한카드", "신한체크"}, {"하나BC", "하나카드"}};
    for (const auto& pair : onceAlike) {
        const double difference = colourDifference(cardColour(CQuilletDoc::GetCardTypeIndex(QString::fromUtf8(pair.first))),
                                                   cardColour(CQuilletDoc::GetCardTypeIndex(QString::fromUtf8(pair.second))));
        QVERIFY2(difference >= 25, qPrintable(QStringLiteral("%1 and %2: %3").arg(pair.first, pair.second).arg(difference)));
    }
}

void ChartViewTest::colourDifferenceMatchesThePublishedPairs()
{
    // Rows of the CIEDE2000 test data published with the formula (Sharma, Wu and Dalal, 2005).
    const struct {
        Lab first;
        Lab second;
        double difference;
    } pairs[] = {
        {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {{50.0, 2.5, 0.0}, {50.0, 0.0, -2.5}, 4.3065},
        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.694}, {23.0331, 14.973, -42.5619}, 2.0373},
        {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    };
    for (const auto& pair : pairs)
        QVERIFY2(std::abs(labDifference(pair.first, pair.second) - pair.difference) < 1e-4,
                 qPrintable(QString::number(labDifference(pair.first, pair.second))));
}

void ChartViewTest::totalsStandByTheirBars()
{
    TestDataDb dataDb;
    QVERIFY(dataDb.addSamples(kSpending));
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    CQuilletChartView* view = openChart(book.frame);
    QVERIFY(view);
    SpendingChartWidget& chart = *view->Chart();
    const QRectF plot = chart.chart()->plotArea();
    auto yOf = [&chart](int month, qint64 value) {
        return chart.chart()->mapToPosition(QPointF(month, qreal(value)), chart.bars()).y();
    };

    // March (86,000) above its bar, May (-20,000) below its bar, both inside the plot; April and
    // the months after May, without spending, have none.
    const QRectF march = chart.totalArea(2);
    QVERIFY(!march.isEmpty());
    QVERIFY(march.bottom() <= yOf(2, 86000));
    const QRectF may = chart.totalArea(4);
    QVERIFY(!may.isEmpty());
    QVERIFY(may.top() >= yOf(4, -20000));
    QVERIFY(plot.contains(march) && plot.contains(may));
    for (const int empty : {3, 5, 11})
        QVERIFY(chart.totalArea(empty).isEmpty());

    // A month whose payment and cancellation on one card net out has nothing to show either.
    QVERIFY(dataDb.add("2010-06-01 10:00:00", 4, 3000, "편의점"));
    QVERIFY(dataDb.add("2010-06-02 10:00:00", 4, -3000, "편의점", 1));
    QVERIFY(runCommand(book.frame, kCommandChartRefresh));
    QCOMPARE(chart.totalText(5), QString());
}

void ChartViewTest::amountAxisFitsTheBars()
{
    // A year of payments up to 30만원 and one small cancellation: the axis reaches below zero only
    // as far as the cancellation's total under its bar needs, not to a step of 10만원, and has no
    // tick there.
    const SampleExpense spending[] = {
        {"2010-01-10 12:00:00", 4, 300000, "하이마트"},
        {"2010-02-03 08:09:00", 14, 250000, "이마트"},
        {"2010-03-03 08:09:00", 14, -4100, "스타벅스"},
    };
    TestDataDb dataDb;
    QVERIFY(dataDb.addSamples(spending));
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    CQuilletChartView* view = openChart(book.frame);
    QVERIFY(view);
    SpendingChartWidget& chart = *view->Chart();
    auto* axis = qobject_cast<QCategoryAxis*>(chart.chart()->axes(Qt::Vertical).value(0));
    QVERIFY(axis);
    QVERIFY2(axis->min() > -100000 && axis->min() < -4100, qPrintable(QString::number(axis->min())));
    for (const QString& label : axis->categoriesLabels())
        QVERIFY2(!label.startsWith(u'-'), qPrintable(label));
    // The highest total and the cancellation's fit inside the plot beside their bars.
    const QRectF plot = chart.chart()->plotArea();
    const QRectF january = chart.totalArea(0);
    const QRectF march = chart.totalArea(2);
    QVERIFY(plot.contains(january) && plot.contains(march));
    QVERIFY(january.bottom() <= chart.chart()->mapToPosition(QPointF(0, 300000), chart.bars()).y() + 0.5);
    QVERIFY(march.top() >= chart.chart()->mapToPosition(QPointF(2, -4100), chart.bars()).y() - 0.5);
}

void ChartViewTest::shownCardsDifferClearlyAndTheAxisEndsNearTheTallestBar()
{
    // The pairs users saw as one colour (롯데카드 and a card of their own, KB카드 and 하나BC체크),
    // among the cards of a year; December the tallest month.
    TestDataDb dataDb;
    const std::optional<std::int32_t> ownCard = dataDb.addUserCard(u"토스뱅크카드");
    QVERIFY(ownCard);
    const SampleExpense spending[] = {
        {"2026-01-10 12:00:00", 3, 42000, "롯데마트"},   {"2026-02-03 08:09:00", 4, 18000, "김밥천국"},
        {"2026-03-03 08:09:00", 15, 9900, "GS25"},       {"2026-04-03 08:09:00", 0, 55000, "쿠팡"},
        {"2026-05-03 08:09:00", 2, 31000, "교보문고"},   {"2026-06-03 08:09:00", 14, 12000, "스타벅스"},
        {"2026-07-03 08:09:00", 22, 27000, "이마트"},    {"2026-12-20 10:00:00", 4, 216600, "하이마트"},
    };
    QVERIFY(dataDb.addSamples(spending));
    QVERIFY(dataDb.add(QStringLiteral("2026-08-01 10:00:00"), *ownCard, 15000, QStringLiteral("편의점")));
    PinnedClock clock(QDateTime(QDate(2026, 12, 31), QTime(12, 0, 0)));
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    CQuilletChartView* view = openChart(book.frame);
    QVERIFY(view);
    SpendingChartWidget& chart = *view->Chart();
    const QList<QBarSet*> sets = chart.bars()->barSets();
    QCOMPARE(sets.size(), 8); // seven of the table's cards and the user's own
    for (qsizetype first = 0; first < sets.size(); ++first) {
        for (qsizetype second = first + 1; second < sets.size(); ++second) {
            const double difference = colourDifference(sets[first]->color(), sets[second]->color());
            QVERIFY2(difference >= 20, qPrintable(QStringLiteral("%1 and %2: %3")
                                                     .arg(sets[first]->label(), sets[second]->label())
                                                     .arg(difference)));
        }
    }

    // On a wide screen the totals stand upright over their bars in full; at the phone's width
    // they run upwards in their short form. Either way the axis ends within 15% over the tallest
    // bar, leaving room for its total and no more, and a total stands clear of its bar.
    const struct {
        QSize window;
        const char* december;
    } sizes[] = {{QSize(1200, 760), "216,600"}, {QSize(480, 724), "21.7만"}};
    for (const auto& size : sizes) {
        book.frame.resize(size.window);
        QTRY_COMPARE(book.frame.size(), size.window);
        QCOMPARE(chart.drawnTotal(11), QString::fromUtf8(size.december));
        QCOMPARE(chart.totalText(11), QStringLiteral("216,600"));
        auto* axis = qobject_cast<QCategoryAxis*>(chart.chart()->axes(Qt::Vertical).value(0));
        QVERIFY(axis);
        QVERIFY2(axis->max() <= 216600 * 1.15, qPrintable(QString::number(axis->max())));
        const QRectF december = chart.totalArea(11);
        QVERIFY(chart.chart()->plotArea().contains(december));
        QVERIFY(december.bottom() < chart.chart()->mapToPosition(QPointF(11, 216600), chart.bars()).y());
    }
}

void ChartViewTest::longRangesThinTheirNames_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<int>("fewestMonths");
    QTest::addColumn<int>("mostMonths");
    QTest::addColumn<int>("fewestYears");
    QTest::addColumn<int>("mostYears");

    QTest::newRow("a year: every month") << QDate(2010, 1, 1) << 12 << 12 << 1 << 1;
    QTest::newRow("from December: every month or every 2nd") << QDate(2009, 12, 1) << 6 << 13 << 1 << 2;
    QTest::newRow("three years: every 2nd, 3rd or 4th month") << QDate(2008, 1, 1) << 9 << 18 << 3 << 3;
    QTest::newRow("ten years: the years only") << QDate(2001, 1, 1) << 0 << 0 << 5 << 10;
    QTest::newRow("a hundred years: every 10th year or fewer") << QDate(1911, 1, 1) << 0 << 0 << 3 << 11;
}

void ChartViewTest::longRangesThinTheirNames()
{
    QFETCH(QDate, from);
    QFETCH(int, fewestMonths);
    QFETCH(int, mostMonths);
    QFETCH(int, fewestYears);
    QFETCH(int, mostYears);

    TestDataDb dataDb;
    QVERIFY(dataDb.addSamples(kSpending));
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    setListRange(book.frame, QStringLiteral("전체"), from, QDate(2010, 12, 31));
    CQuilletChartView* view = openChart(book.frame);
    QVERIFY(view);
    const std::vector<ChartAxisName> names = view->Chart()->axisNames();

    // No two names touch; the months named are the same months of every year.
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = i + 1; j < names.size(); ++j)
            QVERIFY2(!names[i].area.intersects(names[j].area),
                     qPrintable(names[i].text + QStringLiteral(" and ") + names[j].text));
    int months = 0;
    int years = 0;
    QSet<QString> monthsNamed;
    for (const ChartAxisName& name : names) {
        if (name.text.endsWith(u'월')) {
            ++months;
            monthsNamed << name.text;
        } else {
            ++years;
        }
    }
    QVERIFY2(months >= fewestMonths && months <= mostMonths, qPrintable(QString::number(months)));
    QVERIFY2(years >= fewestYears && years <= mostYears, qPrintable(QString::number(years)));
    if (months > 0)
        QVERIFY(monthsNamed.contains(QStringLiteral("1월")));
}

QTEST_MAIN(ChartViewTest)
#include "ChartViewTest.moc"
