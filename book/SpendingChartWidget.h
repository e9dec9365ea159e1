#pragma once
// The spending chart: one bar per month, stacked by card (in the card table's order) or by
// category, the month's net total above each bar (below it when the month is below zero, nothing
// over a month without spending), the months named under them as sparsely as keeps the names
// apart, amounts on the left in 만원 on an axis that ends where the bars and their totals end. A
// month is picked by a click anywhere in its column (also a month without a bar) or by the arrow
// keys and Enter.

#include "store/SpendingSeries.h"

#include <QColor>
#include <QRectF>
#include <QStringList>
#include <QtCharts/QChartView>

#include <vector>

class QCategoryAxis;
class QStackedBarSeries;

// One part of every bar: a card or a category, its colour and its net amount in each month.
struct ChartStack {
    QString name;
    QColor colour;
    std::vector<std::int64_t> amounts; // by month, as the months given with it
};

// A name written under the plot: a month's or a year's, where it is drawn (scene coordinates).
struct ChartAxisName {
    QString text;
    QRectF area;
    int month; // the index of the month it stands under
};

class SpendingChartWidget : public QChartView {
    Q_OBJECT
public:
    explicit SpendingChartWidget(QWidget* parent = nullptr);
    ~SpendingChartWidget() override;

    // Draws the series anew, stacked by card; cardNames holds the name of each of series.cardTypes.
    void setSeries(const SpendingSeries& series, const QStringList& cardNames);
    // Draws the months anew with these stacks, bottom of the bar first.
    void setStacks(const std::vector<SpendingMonth>& months, const std::vector<ChartStack>& stacks);

    int monthCount() const { return static_cast<int>(m_months.size()); }
    // The picked month, or -1 before one is picked.
    int selectedMonth() const { return m_selected; }
    void selectMonth(int index);

    // The bars: one set per card or category present, values by month.
    QStackedBarSeries* bars() const { return m_bars; }
    // A month's total in full (empty for a month without spending), and the name under its bar.
    QString totalText(int index) const;
    // What is written by the bar: the total in full when every total fits its column across, else
    // its short form ("21.7만"), written upwards.
    QString drawnTotal(int index) const;
    QString monthText(int index) const;
    // Where a month's total is drawn (scene coordinates, the text turned upright); empty when the
    // month has none or the columns are too narrow for totals.
    QRectF totalArea(int index) const;
    // The month and year names as they are drawn now.
    std::vector<ChartAxisName> axisNames() const;

signals:
    // A month was clicked, or Enter was pressed on the picked month.
    void monthActivated(int index);

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int monthAt(const QPoint& viewportPosition) const;
    double columnWidth() const;
    bool hasSpending(int index) const;
    bool totalsShown() const;
    // Whether every total fits its column written across (a wide chart); else they run upwards.
    bool totalsUpright(double columnWidth) const;
    QString totalLabel(int index, bool upright) const;
    // Sets the amount axis so the bars and the totals by them fit the plot's present height.
    void fitAmountAxis();
    void drawTotals(QPainter& painter) const;
    void drawMonthNames(QPainter& painter) const;
    void drawSelection(QPainter& painter) const;

    QStackedBarSeries* m_bars = nullptr;
    QCategoryAxis* m_amountAxis = nullptr;
    std::vector<SpendingMonth> m_months;
    std::vector<std::int64_t> m_barTops;    // the top of each stack: the sum of its positive parts
    std::vector<std::int64_t> m_barBottoms; // its bottom: the sum of its negative parts
    std::vector<bool> m_hasBar;             // whether any part of the month's bar is not zero
    int m_selected = -1;
};
