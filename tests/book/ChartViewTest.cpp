// The spending chart over a real data.db: the bars read back from the chart's series, the list's
// range and card filter, a month picked by click, keys or menu opening that month in the list,
// refresh after a change; and the axis steps and card colours it is drawn with.

#include "BookTestSupport.h"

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
    void amountAxisStepsInManwon();
    void everyCardIndexHasItsOwnFixedColour();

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
    QCOMPARE(totalTexts(chart), QStringList({"19,100", "5,800", "86,000", "0", "-20,000", "0", "0", "0", "0",
                                             "0", "0", "0"}));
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
    QCOMPARE(book.frame.CurrentMenuId(), int(kMenuList));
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
    QTest::newRow("just past six steps of 1만원") << 0LL << 60001LL << 6 << 0LL << 80000LL << 20000LL;
    QTest::newRow("a month below zero") << -20000LL << 111800LL << 6 << -50000LL << 150000LL << 50000LL;
    QTest::newRow("only below zero") << -45000LL << 0LL << 6 << -50000LL << 0LL << 10000LL;
    QTest::newRow("a year's spending of millions") << 0LL << 1604936LL << 6 << 0LL << 2000000LL << 500000LL;
    QTest::newRow("beyond 32 bits") << 0LL << 6000000000LL << 6 << 0LL << 6000000000LL << 1000000000LL;
    QTest::newRow("a single step allowed") << 0LL << 35000LL << 1 << 0LL << 50000LL << 50000LL;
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
}

QTEST_MAIN(ChartViewTest)
#include "ChartViewTest.moc"
