#pragma once
// The spending chart: one bar per month, stacked by card in the card table's order, the month's
// net total above each bar, the months named under them, amounts on the left in 만원. A month is
// picked by a click anywhere in its column (also a month without a bar) or by the arrow keys and
// Enter.

#include "store/SpendingSeries.h"

#include <QStringList>
#include <QtCharts/QChartView>

#include <vector>

class QStackedBarSeries;

class SpendingChartWidget : public QChartView {
    Q_OBJECT
public:
    explicit SpendingChartWidget(QWidget* parent = nullptr);
    ~SpendingChartWidget() override;

    // Draws the series anew; cardNames holds the legend's name of each of series.cardTypes.
    void setSeries(const SpendingSeries& series, const QStringList& cardNames);

    int monthCount() const { return static_cast<int>(m_months.size()); }
    // The picked month, or -1 before one is picked.
    int selectedMonth() const { return m_selected; }
    void selectMonth(int index);

    // The bars: one set per card present, values by month.
    QStackedBarSeries* bars() const { return m_bars; }
    // What is written above a month's bar and under it.
    QString totalText(int index) const;
    QString monthText(int index) const;

signals:
    // A month was clicked, or Enter was pressed on the picked month.
    void monthActivated(int index);

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int monthAt(const QPoint& viewportPosition) const;
    double columnWidth() const;
    void drawTotals(QPainter& painter) const;
    void drawMonthNames(QPainter& painter) const;
    void drawSelection(QPainter& painter) const;

    QStackedBarSeries* m_bars = nullptr;
    std::vector<SpendingMonth> m_months;
    std::vector<std::int64_t> m_barTops; // the top of each stack: the sum of its positive parts
    int m_selected = -1;
};
