#include "book/SpendingChartWidget.h"

#include "platform/AmountFormat.h"
#include "book/BookFonts.h"
#include "book/CardColours.h"
#include "book/ManwonScale.h"
#include "book/PhoneListStyle.h"
#include "book/QtText.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QLegend>
#include <QtCharts/QStackedBarSeries>

#include <algorithm>
#include <cmath>

namespace {

// Pixel sizes chosen for the 480-pixel screen: the amounts are in the list's font; twelve month
// names of 13 px fit side by side with room between them.
constexpr int kMonthFontPixels = 13;
constexpr int kTotalFontPixels = 14;
// At most this many amount steps, so the axis labels stay apart on a plot some 400 px high.
constexpr int kMaxAmountSteps = 6;
// Room above the highest bar for its total, which is written upwards.
constexpr double kTotalHeadroom = 0.3;
// The month names take two lines under the plot: the month and, at a new year, the year.
constexpr int kMonthBandLines = 2;

} // namespace

SpendingChartWidget::SpendingChartWidget(QWidget* parent)
    : QChartView(parent)
{
    setObjectName(QStringLiteral("spendingChart"));
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setSeries(SpendingSeries{}, {});
}

SpendingChartWidget::~SpendingChartWidget() = default;

void SpendingChartWidget::setSeries(const SpendingSeries& series, const QStringList& cardNames)
{
    const int months = static_cast<int>(series.months.size());
    m_months = series.months;
    m_barTops.assign(series.months.size(), 0);
    std::int64_t lowest = 0;
    std::vector<std::int64_t> bottoms(series.months.size(), 0);

    auto* chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 8, 4));
    // The chart's own legend keeps to one line and cuts names; the view shows one that wraps.
    chart->legend()->setVisible(false);

    m_bars = new QStackedBarSeries(chart);
    m_bars->setBarWidth(0.7);
    for (std::size_t card = 0; card < series.cardTypes.size(); ++card) {
        auto* set = new QBarSet(card < std::size_t(cardNames.size()) ? cardNames[qsizetype(card)] : QString(),
                                m_bars);
        set->setColor(cardColour(series.cardTypes[card]));
        set->setBorderColor(Qt::white);
        for (int month = 0; month < months; ++month) {
            const std::int64_t amount = series.amounts[card][std::size_t(month)];
            set->append(static_cast<qreal>(amount));
            (amount > 0 ? m_barTops : bottoms)[std::size_t(month)] += amount;
        }
        m_bars->append(set);
    }
    chart->addSeries(m_bars);
    for (const std::int64_t bottom : bottoms)
        lowest = std::min(lowest, bottom);
    const std::int64_t highest = m_barTops.empty() ? 0 : *std::max_element(m_barTops.begin(), m_barTops.end());

    // The months as categories; their names are drawn under the bars instead of the axis' own
    // labels, which would be cut to "..." at twelve months on this width and must be unique.
    auto* monthAxis = new QBarCategoryAxis(chart);
    QStringList categories;
    for (const SpendingMonth& month : series.months)
        categories << qtText(month.billDate);
    monthAxis->append(categories);
    monthAxis->setLabelsVisible(false);
    monthAxis->setGridLineVisible(false);
    // The axis' title reserves the band the month names are drawn in.
    monthAxis->setTitleText(QStringLiteral(" "));
    monthAxis->setTitleBrush(Qt::transparent);
    monthAxis->setTitleFont(tahomaFont(kMonthFontPixels * kMonthBandLines));
    chart->addAxis(monthAxis, Qt::AlignBottom);
    m_bars->attachAxis(monthAxis);

    const auto room = static_cast<std::int64_t>(std::llround(double(highest - lowest) * kTotalHeadroom));
    const ManwonScale scale = manwonScale(lowest, highest + room, kMaxAmountSteps);
    auto* amountAxis = new QCategoryAxis(chart);
    amountAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    amountAxis->setLabelsFont(listFont());
    // The lowest tick needs a category of its own to carry its label.
    amountAxis->setStartValue(static_cast<qreal>(scale.low) - 1);
    for (std::int64_t tick = scale.low; tick <= scale.high; tick += scale.step)
        amountAxis->append(qtText(manwonLabel(tick)), static_cast<qreal>(tick));
    amountAxis->setRange(static_cast<qreal>(scale.low), static_cast<qreal>(scale.high));
    chart->addAxis(amountAxis, Qt::AlignLeft);
    m_bars->attachAxis(amountAxis);

    QChart* old = this->chart();
    setChart(chart);
    delete old;
    m_selected = -1;
    viewport()->update();
}

void SpendingChartWidget::selectMonth(int index)
{
    m_selected = index >= 0 && index < monthCount() ? index : -1;
    viewport()->update();
}

QString SpendingChartWidget::totalText(int index) const
{
    if (index < 0 || index >= monthCount())
        return {};
    return qtText(formatAmount(m_months[std::size_t(index)].total));
}

QString SpendingChartWidget::monthText(int index) const
{
    if (index < 0 || index >= monthCount())
        return {};
    return QStringLiteral("%1월").arg(m_months[std::size_t(index)].month);
}

double SpendingChartWidget::columnWidth() const
{
    const int months = std::max(monthCount(), 1);
    return chart()->plotArea().width() / months;
}

int SpendingChartWidget::monthAt(const QPoint& viewportPosition) const
{
    const QPointF scenePosition = mapToScene(viewportPosition);
    QRectF area = chart()->plotArea();
    // The month names under the plot belong to their columns too.
    area.setBottom(area.bottom() + kMonthFontPixels * (kMonthBandLines + 1));
    if (!area.contains(scenePosition) || monthCount() == 0)
        return -1;
    const double column = (scenePosition.x() - chart()->plotArea().left()) / columnWidth();
    const int index = static_cast<int>(std::floor(column));
    return index >= 0 && index < monthCount() ? index : -1;
}

void SpendingChartWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QChartView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const int index = monthAt(event->position().toPoint());
    if (index < 0)
        return;
    selectMonth(index);
    emit monthActivated(index);
}

void SpendingChartWidget::keyPressEvent(QKeyEvent* event)
{
    const int last = monthCount() - 1;
    switch (event->key()) {
    case Qt::Key_Right:
        selectMonth(m_selected < 0 ? 0 : std::min(m_selected + 1, last));
        return;
    case Qt::Key_Left:
        selectMonth(m_selected < 0 ? last : std::max(m_selected - 1, 0));
        return;
    case Qt::Key_Home:
        selectMonth(0);
        return;
    case Qt::Key_End:
        selectMonth(last);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_selected >= 0)
            emit monthActivated(m_selected);
        return;
    default:
        QChartView::keyPressEvent(event);
    }
}

void SpendingChartWidget::drawForeground(QPainter* painter, const QRectF& rect)
{
    QChartView::drawForeground(painter, rect);
    if (monthCount() == 0)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    drawSelection(*painter);
    drawTotals(*painter);
    drawMonthNames(*painter);
    painter->restore();
}

void SpendingChartWidget::drawSelection(QPainter& painter) const
{
    if (m_selected < 0)
        return;
    const QRectF plot = chart()->plotArea();
    const double width = columnWidth();
    const QRectF column(plot.left() + width * m_selected, plot.top(), width,
                        plot.height() + kMonthFontPixels * kMonthBandLines + 6);
    painter.setPen(QPen(kPhoneListSelectedBackground, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(column.adjusted(1, 1, -1, -1));
}

void SpendingChartWidget::drawTotals(QPainter& painter) const
{
    const QRectF plot = chart()->plotArea();
    const double width = columnWidth();
    const QFont font = tahomaFont(kTotalFontPixels);
    const QFontMetricsF metrics(font);
    // Written upwards, so a column needs only one line's height; on narrower columns (ranges of
    // several years) the totals would run into each other and are left out.
    if (width < metrics.height())
        return;
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int month = 0; month < monthCount(); ++month) {
        const QString text = totalText(month);
        const double textWidth = metrics.horizontalAdvance(text);
        const QPointF top = chart()->mapToPosition(
            QPointF(month, static_cast<qreal>(m_barTops[std::size_t(month)])), m_bars);
        // Just above the bar, but never out of the plot.
        const double start = std::max(top.y() - 4, plot.top() + textWidth);
        painter.save();
        painter.translate(plot.left() + width * (month + 0.5), start);
        painter.rotate(-90);
        painter.drawText(QRectF(0, -metrics.height() / 2, textWidth + 2, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
        painter.restore();
    }
}

void SpendingChartWidget::drawMonthNames(QPainter& painter) const
{
    const QRectF plot = chart()->plotArea();
    const double width = columnWidth();
    const QFont font = tahomaFont(kMonthFontPixels);
    const QFontMetricsF metrics(font);
    // Every month when the names fit; otherwise every 2nd, 3rd, 4th, 6th or 12th month, so that
    // the names shown still fall on the same months of every year.
    const double nameWidth = metrics.horizontalAdvance(QStringLiteral("12월")) + 2;
    int every = 1;
    for (const int step : {1, 2, 3, 4, 6, 12}) {
        every = step;
        if (width * step >= nameWidth)
            break;
    }
    for (int month = 0; month < monthCount(); ++month) {
        const int monthNumber = m_months[std::size_t(month)].month;
        const bool shown = every == 1 || (monthNumber - 1) % every == 0;
        const bool newYear = month == 0 || monthNumber == 1;
        const double centre = plot.left() + width * (month + 0.5);
        const QRectF line(centre - 40, plot.bottom() + 4, 80, metrics.height());
        QFont lineFont = font;
        lineFont.setBold(month == m_selected);
        painter.setFont(lineFont);
        painter.setPen(month == m_selected ? kPhoneListSelectedBackground : QColor(Qt::black));
        if (shown || month == m_selected)
            painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop, monthText(month));
        if (newYear)
            painter.drawText(line.translated(0, metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                             QString::number(m_months[std::size_t(month)].year));
    }
}
