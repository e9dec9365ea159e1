// The chart view as a person sees it over demo data: draws it to book-chart-view.png and checks in
// the picture that every bar part shows in its card's colour, the totals, month names and legend.

#include "BookTestSupport.h"

#include "book/CQuilletChartView.h"
#include "book/MenuTable.h"
#include "book/SpendingChartWidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QTableView>
#include <QDir>
#include <QtCharts/QBarSet>
#include <QtCharts/QStackedBarSeries>
#include <QtTest>

#ifndef QUILLET_SCREENSHOT_DIR
#error "QUILLET_SCREENSHOT_DIR names the folder the screenshots go to"
#endif

namespace {

// The months after the pictures' expenses: a month whose only expense is a cancellation, and more cards.
const SampleExpense kLaterExpenses[] = {
    {"2010-04-11 16:00:00", 14, -30000, "주유소"},   {"2010-05-06 12:00:00", 4, 245000, "하이마트"},
    {"2010-05-20 19:00:00", 0, 83000, "GS25"},      {"2010-06-02 10:00:00", 18, 412000, "교보문고"},
    {"2010-06-18 13:00:00", 4, 96000, "이마트"},     {"2010-07-09 20:00:00", 7, 660000, "롯데백화점"},
    {"2010-07-25 08:00:00", 14, 150000, "스타벅스"}, {"2010-08-03 09:00:00", 4, 380000, "김밥천국"},
};

// Whether a rectangle of the picture holds a pixel of that colour (exactly, or dark enough to be
// text when colour is invalid).
bool holdsColour(const QImage& image, const QRect& area, const QColor& colour)
{
    return countPixels(image, area.intersected(image.rect()), [&colour](const QColor& pixel) {
               return colour.isValid() ? pixel.rgb() == colour.rgb() : pixel.lightness() < 100;
           })
        > 0;
}

} // namespace

class ChartPictureTest : public QObject {
    Q_OBJECT

private slots:
    void savesTheChartWithWhatMustShow();
};

void ChartPictureTest::savesTheChartWithWhatMustShow()
{
    PinnedClock clock(QDateTime(QDate(2010, 8, 20), QTime(9, 0, 0)));
    TestDataDb dataDb;
    QVERIFY(dataDb.isValid());
    QVERIFY(dataDb.addSamples(kPictureExpenses));
    QVERIFY(dataDb.addSamples(kLaterExpenses));
    BookUnderTest book(dataDb);
    book.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book.frame));
    QVERIFY(runCommand(book.frame, kCommandOpenChart));
    auto* view = qobject_cast<CQuilletChartView*>(book.frame.ActiveView());
    QVERIFY(view);
    SpendingChartWidget& chart = *view->Chart();

    const QDir folder(QStringLiteral(QUILLET_SCREENSHOT_DIR));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    const QString file = folder.filePath(QStringLiteral("book-chart-view.png"));
    QVERIFY(book.frame.grab().save(file));
    const QImage image = QImage(file).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.width(), 480);
    QVERIFY(image.height() > 700);
    qInfo("screenshot: %s", qPrintable(file));

    // A point of the chart's scene in the picture.
    auto inPicture = [&](const QPointF& value) {
        const QPoint viewportPoint = chart.mapFromScene(chart.chart()->mapToPosition(value, chart.bars()));
        return chart.viewport()->mapTo(&book.frame, viewportPoint);
    };
    const QRect chartArea(chart.mapTo(&book.frame, QPoint(0, 0)), chart.size());
    const QRectF plot = chart.chart()->plotArea();
    const QRect plotInPicture(chart.viewport()->mapTo(&book.frame, chart.mapFromScene(plot.topLeft())),
                              plot.size().toSize());
    QVERIFY(image.rect().contains(chartArea));

    // Every part of a bar tall enough to be seen shows in its card's colour, stacked from zero up
    // (or down for cancellations) in the card table's order.
    const QList<QBarSet*> sets = chart.bars()->barSets();
    QCOMPARE(sets.size(), 5); // 삼성카드, KB카드, 농협BC체크, 하나BC, 동양CMA체크
    int partsSeen = 0;
    for (int month = 0; month < chart.monthCount(); ++month) {
        double above = 0;
        double below = 0;
        for (QBarSet* set : sets) {
            const double value = set->at(month);
            double& base = value >= 0 ? above : below;
            const QPoint start = inPicture(QPointF(month, base));
            const QPoint middle = inPicture(QPointF(month, base + value / 2));
            base += value;
            if (std::abs(middle.y() - start.y()) < 3)
                continue;
            QVERIFY2(image.pixelColor(middle).rgb() == set->color().rgb(),
                     qPrintable(QStringLiteral("%1, month %2").arg(set->label()).arg(month + 1)));
            if (value < 0)
                QVERIFY(middle.y() > inPicture(QPointF(month, 0)).y());
            ++partsSeen;
        }
    }
    QVERIFY(partsSeen >= 8);

    // Text by every bar of the eight months with spending (its net total): above the bar, or
    // below it for April, whose cancellation takes it below zero. Nothing over the months
    // without spending. The names of the months under the plot, every month or every other.
    const double column = plot.width() / chart.monthCount();
    const int zeroLine = inPicture(QPointF(0, 0)).y();
    int namesSeen = 0;
    for (int month = 0; month < chart.monthCount(); ++month) {
        const int centre = plotInPicture.left() + int(column * (month + 0.5));
        double top = 0;
        double bottom = 0;
        for (QBarSet* set : sets)
            (set->at(month) > 0 ? top : bottom) += double(set->at(month));
        const QString what = QStringLiteral("total of month %1").arg(month + 1);
        if (month >= 8) {
            QVERIFY2(!holdsColour(image, QRect(centre - 5, plotInPicture.top(), 10, zeroLine - 2 - plotInPicture.top()),
                                  QColor()),
                     qPrintable(what));
        } else if (top + bottom < 0) {
            const int barBottom = inPicture(QPointF(month, bottom)).y();
            QVERIFY2(holdsColour(image, QRect(centre - 5, barBottom + 4, 10, 36), QColor()), qPrintable(what));
        } else {
            const int barTop = inPicture(QPointF(month, top)).y();
            QVERIFY2(holdsColour(image, QRect(centre - 5, barTop - 40, 10, 36), QColor()), qPrintable(what));
        }
        if (holdsColour(image, QRect(centre - 12, plotInPicture.bottom() + 2, 24, 20), QColor()))
            ++namesSeen;
    }
    QVERIFY2(namesSeen >= 6, qPrintable(QString::number(namesSeen)));

    // The legend under the chart: a mark of each card present, every name whole.
    const QLabel* legend = findWidget<QLabel>(*view, "chartLegend");
    QVERIFY(legend && legend->isVisible());
    const QRect legendArea(legend->mapTo(&book.frame, QPoint(0, 0)), legend->size());
    QVERIFY(legendArea.top() >= chartArea.bottom());
    QVERIFY(image.rect().contains(legendArea));
    QVERIFY(legend->text().contains(QStringLiteral("동양CMA체크")));
    for (QBarSet* set : sets)
        QVERIFY2(holdsColour(image, legendArea, set->color()), qPrintable(set->label()));

    // The total under the chart, as under the list.
    QCOMPARE(view->TotalText(), QStringLiteral("합계 : 3,480,217 원"));
}

QTEST_MAIN(ChartPictureTest)
#include "ChartPictureTest.moc"
