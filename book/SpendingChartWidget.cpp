#include "book/SpendingChartWidget.h"

#include "platform/AmountFormat.h"
#include "book/BookFonts.h"
#include "book/CardColours.h"
#include "book/ChartLabelSpacing.h"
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
// The month names take two lines under the plot: the month and, at a new year, the year.
constexpr int kMonthBandLines = 2;
// Between a bar and its total, and between two names under the plot.
constexpr double kTotalGap = 4;
constexpr double kNameGap = 3;
// The chart's height that is not plot: its margins and the band of month names. Measured on the
// 480-pixel screen; the amount axis only needs it to within a few pixels.
constexpr int kNonPlotHeight = 66;
constexpr int kNonPlotWidth = 70;
// The totals never take more than this share of the plot's height, however narrow the chart.
constexpr double kMostTotalShare = 0.4;

} // namespace

SpendingChartWidget::SpendingChartWidget(QWidget* parent)
    : QChartView(parent)
{
    setObjectName(QStringLiteral("spendingChart"));
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setStacks({}, {});
}

SpendingChartWidget::~SpendingChartWidget() = default;

void SpendingChartWidget::setSeries(const SpendingSeries& series, const QStringList& cardNames)
{
    std::vector<ChartStack> stacks;
    stacks.reserve(series.cardTypes.size());
    for (std::size_t card = 0; card < series.cardTypes.size(); ++card)
        stacks.push_back({cardNames.value(qsizetype(card)), cardColour(series.cardTypes[card]), series.amounts[card]});
    setStacks(series.months, stacks);
}

void SpendingChartWidget::setStacks(const std::vector<SpendingMonth>& months, const std::vector<ChartStack>& stacks)
{
    const auto count = months.size();
    m_months = months;
    m_barTops.assign(count, 0);
    m_barBottoms.assign(count, 0);
    m_hasBar.assign(count, false);

    auto* chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 8, 4));
    // The chart's own legend keeps to one line and cuts names; the view shows one that wraps.
    chart->legend()->setVisible(false);

    m_bars = new QStackedBarSeries(chart);
    m_bars->setBarWidth(0.7);
    for (const ChartStack& stack : stacks) {
        auto* set = new QBarSet(stack.name, m_bars);
        set->setColor(stack.colour);
        set->setBorderColor(Qt::white);
        for (std::size_t month = 0; month < count; ++month) {
            const std::int64_t amount = month < stack.amounts.size() ? stack.amounts[month] : 0;
            set->append(static_cast<qreal>(amount));
            (amount > 0 ? m_barTops : m_barBottoms)[month] += amount;
            if (amount != 0)
                m_hasBar[month] = true;
        }
        m_bars->append(set);
    }
    chart->addSeries(m_bars);

    // The months as categories; their names are drawn under the bars instead of the axis' own
    // labels, which would be cut to "..." at twelve months on this width and must be unique.
    auto* monthAxis = new QBarCategoryAxis(chart);
    QStringList categories;
    for (const SpendingMonth& month : m_months)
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

    m_amountAxis = new QCategoryAxis(chart);
    m_amountAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_amountAxis->setLabelsFont(listFont());
    chart->addAxis(m_amountAxis, Qt::AlignLeft);
    m_bars->attachAxis(m_amountAxis);
    fitAmountAxis();

    QChart* old = this->chart();
    setChart(chart);
    delete old;
    m_selected = -1;
    viewport()->update();
}

void SpendingChartWidget::fitAmountAxis()
{
    if (!m_amountAxis)
        return;
    const QFontMetricsF metrics(tahomaFont(kTotalFontPixels));
    // Totals that fit their columns stand upright and need only a line of height; else they run
    // upwards in their short form and need its length.
    const bool upright =
        totalsUpright(std::max(1.0, double(viewport()->width() - kNonPlotWidth) / std::max(1, monthCount())));
    std::int64_t highest = 0;
    std::int64_t lowest = 0;
    double tallestAbove = 0;
    double tallestBelow = 0;
    for (int month = 0; month < monthCount(); ++month) {
        const auto index = std::size_t(month);
        highest = std::max(highest, m_barTops[index]);
        lowest = std::min(lowest, m_barBottoms[index]);
        if (!hasSpending(month) || !totalsShown())
            continue;
        // The gap by the bar, the text, and a pixel to spare for the plot's estimated height.
        const double room =
            kTotalGap + 1 + (upright ? metrics.height() : metrics.horizontalAdvance(totalLabel(month, upright)) + 2);
        double& tallest = m_months[index].total < 0 ? tallestBelow : tallestAbove;
        tallest = std::max(tallest, room);
    }
    // The span of the axis leaves that room free above the highest bar and below the lowest.
    const double plotHeight = std::max(1.0, double(viewport()->height() - kNonPlotHeight));
    double shareAbove = std::min(kMostTotalShare, tallestAbove / plotHeight);
    double shareBelow = std::min(kMostTotalShare, tallestBelow / plotHeight);
    if (shareAbove + shareBelow > 2 * kMostTotalShare)
        shareAbove = shareBelow = kMostTotalShare;
    const double span = double(highest - lowest) / (1.0 - shareAbove - shareBelow);
    const std::int64_t top = highest + std::llround(span * shareAbove);
    const ManwonScale scale = manwonScale(lowest - std::llround(span * shareBelow), top, kMaxAmountSteps);
    // The axis ends where the totals end rather than at the next 만원, which on a narrow chart
    // would add a twentieth of the tallest bar for nothing.
    const std::int64_t axisHigh = shareAbove > 0 ? std::min(scale.high, top) : scale.high;

    for (const QString& label : m_amountAxis->categoriesLabels())
        m_amountAxis->remove(label);
    // The lowest tick needs a category of its own to carry its label.
    m_amountAxis->setStartValue(static_cast<qreal>(scale.low) - 1);
    for (const std::int64_t tick : manwonTicks(scale))
        if (tick <= axisHigh)
            m_amountAxis->append(qtText(manwonLabel(tick)), static_cast<qreal>(tick));
    m_amountAxis->setRange(static_cast<qreal>(scale.low), static_cast<qreal>(axisHigh));
}

void SpendingChartWidget::resizeEvent(QResizeEvent* event)
{
    QChartView::resizeEvent(event);
    fitAmountAxis();
}

void SpendingChartWidget::selectMonth(int index)
{
    m_selected = index >= 0 && index < monthCount() ? index : -1;
    viewport()->update();
}

bool SpendingChartWidget::totalsShown() const
{
    // Written upwards, so a column needs only one line's height; on narrower columns (ranges of
    // several years) the totals would run into each other and are left out. Judged on the
    // widget's width, since the plot is laid out only after the axis that depends on this.
    const double columns = std::max(monthCount(), 1);
    return double(viewport()->width() - kNonPlotWidth) / columns >= QFontMetricsF(tahomaFont(kTotalFontPixels)).height();
}

bool SpendingChartWidget::hasSpending(int index) const
{
    return index >= 0 && index < monthCount() && (m_hasBar[std::size_t(index)] || m_months[std::size_t(index)].total != 0);
}

QString SpendingChartWidget::totalText(int index) const
{
    if (!hasSpending(index))
        return {};
    return qtText(formatAmount(m_months[std::size_t(index)].total));
}

QString SpendingChartWidget::totalLabel(int index, bool upright) const
{
    if (!hasSpending(index) || upright)
        return totalText(index);
    return qtText(shortAmount(m_months[std::size_t(index)].total));
}

QString SpendingChartWidget::drawnTotal(int index) const
{
    return totalLabel(index, totalsUpright(columnWidth()));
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

QRectF SpendingChartWidget::totalArea(int index) const
{
    if (!hasSpending(index))
        return {};
    if (!totalsShown())
        return {};
    const QFontMetricsF metrics(tahomaFont(kTotalFontPixels));
    const double width = columnWidth();
    const QRectF plot = chart()->plotArea();
    const bool upright = totalsUpright(width);
    const QString text = totalLabel(index, upright);
    const double length = metrics.horizontalAdvance(text) + 2;
    const auto month = std::size_t(index);
    double top = 0;
    if (m_months[month].total < 0) {
        // Below the bar, as a cancellation's amount is below zero; never out of the plot.
        const double barBottom = chart()->mapToPosition(QPointF(index, qreal(m_barBottoms[month])), m_bars).y();
        top = std::min(barBottom + kTotalGap, plot.bottom() - length);
    } else {
        const double barTop = chart()->mapToPosition(QPointF(index, qreal(m_barTops[month])), m_bars).y();
        top = std::max(barTop - kTotalGap - length, plot.top());
    }
    const double centre = plot.left() + width * (index + 0.5);
    if (upright) {
        // Written across: a line's height over the bar (under it for a month below zero).
        const double textWidth = length;
        const double height = metrics.height();
        if (m_months[month].total < 0) {
            const double barBottom = chart()->mapToPosition(QPointF(index, qreal(m_barBottoms[month])), m_bars).y();
            top = std::min(barBottom + kTotalGap, plot.bottom() - height);
        } else {
            const double barTop = chart()->mapToPosition(QPointF(index, qreal(m_barTops[month])), m_bars).y();
            top = std::max(barTop - kTotalGap - height, plot.top());
        }
        return QRectF(centre - textWidth / 2, top, textWidth, height);
    }
    return QRectF(centre - metrics.height() / 2, top, metrics.height(), length);
}

bool SpendingChartWidget::totalsUpright(double columnWidth) const
{
    const QFontMetricsF metrics(tahomaFont(kTotalFontPixels));
    for (int month = 0; month < monthCount(); ++month) {
        if (hasSpending(month) && metrics.horizontalAdvance(totalText(month)) + 2 * kTotalGap > columnWidth)
            return false;
    }
    return true;
}

void SpendingChartWidget::drawTotals(QPainter& painter) const
{
    const QFont font = tahomaFont(kTotalFontPixels);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int month = 0; month < monthCount(); ++month) {
        const QRectF area = totalArea(month);
        if (area.isEmpty())
            continue;
        if (area.height() < area.width()) {
            painter.drawText(area, Qt::AlignCenter, drawnTotal(month));
            continue;
        }
        painter.save();
        painter.translate(area.center().x(), area.bottom());
        painter.rotate(-90);
        painter.drawText(QRectF(0, -area.width() / 2, area.height(), area.width()),
                         Qt::AlignLeft | Qt::AlignVCenter, drawnTotal(month));
        painter.restore();
    }
}

std::vector<ChartAxisName> SpendingChartWidget::axisNames() const
{
    std::vector<ChartAxisName> names;
    if (monthCount() == 0)
        return names;
    const QRectF plot = chart()->plotArea();
    const double width = columnWidth();
    const QFontMetricsF metrics(tahomaFont(kMonthFontPixels));
    const double lineHeight = metrics.height();
    const int monthsEvery = monthNameEvery(width, metrics.horizontalAdvance(QStringLiteral("12월")) + kNameGap);
    const int yearsEvery = yearNameEvery(width, metrics.horizontalAdvance(QStringLiteral("2010")) + kNameGap);
    // The years take the first line when the months go unnamed, else the line under them.
    const double yearTop = plot.bottom() + 4 + (monthsEvery > 0 ? lineHeight : 0);

    auto nameAt = [&](int month, const QString& text, double top) {
        const double centre = plot.left() + width * (month + 0.5);
        const double textWidth = metrics.horizontalAdvance(text);
        return ChartAxisName{text, QRectF(centre - textWidth / 2, top, textWidth, lineHeight), month};
    };
    std::vector<ChartAxisName> years;
    for (int month = 0; month < monthCount(); ++month) {
        const SpendingMonth& shown = m_months[std::size_t(month)];
        if (isNamedMonth(shown.month, monthsEvery) || month == m_selected)
            names.push_back(nameAt(month, monthText(month), plot.bottom() + 4));
        if (shown.month == 1 && isNamedYear(shown.year, yearsEvery))
            years.push_back(nameAt(month, QString::number(shown.year), yearTop));
    }
    // The first month's year unless it would touch the next year written.
    ChartAxisName first = nameAt(0, QString::number(m_months.front().year), yearTop);
    if (years.empty() || (years.front().month != 0 && first.area.right() + kNameGap <= years.front().area.left()))
        years.insert(years.begin(), std::move(first));
    names.insert(names.end(), years.begin(), years.end());
    return names;
}

void SpendingChartWidget::drawMonthNames(QPainter& painter) const
{
    const QFont font = tahomaFont(kMonthFontPixels);
    for (const ChartAxisName& name : axisNames()) {
        // The picked month's name stands out; its year does not.
        const bool picked = name.month == m_selected && name.text.endsWith(u'월');
        QFont nameFont = font;
        nameFont.setBold(picked);
        painter.setFont(nameFont);
        painter.setPen(picked ? kPhoneListSelectedBackground : QColor(Qt::black));
        painter.drawText(name.area.adjusted(-2, 0, 2, 0), Qt::AlignHCenter | Qt::AlignTop, name.text);
    }
}
