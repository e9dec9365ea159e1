#pragma once
// The spending chart ("지출그래프"): the months of the list's date range as bars split by card or
// by category (as the list's summary groups, switched in the menu), from the summary over the
// list's range, card and category filters and search. Picking a month (a click, or the arrow keys
// and Enter, or "상세보기") shows that month's expenses in the list, one row each.

#include "book/CTaskView.h"
#include "book/SpendingChartWidget.h"
#include "store/CategoryRecords.h"
#include "store/SpendingSeries.h"
#include "store/StoreRecords.h"

#include <cstdint>
#include <vector>

class PictureWidget;
class QLabel;
class SpendingChartWidget;

class CQuilletChartView : public CTaskView {
    Q_OBJECT
public:
    CQuilletChartView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent = nullptr);

    // Draws the chart of the list's range and filters, stacked as the list's summary groups.
    void OnInitialUpdate() override;
    bool OnCommand(int commandId) override;

    // Runs the summary query again and draws what data.db holds now.
    void LoadChart();
    // Back to the list, in detail mode over the month's days of the range and the same card filter.
    void ShowMonthInList(int index);

    SpendingChartWidget* Chart() const { return m_chart; }
    // The months drawn, and the cards' series when the chart is stacked by card.
    const std::vector<SpendingMonth>& Months() const { return m_months; }
    const SpendingSeries& Series() const { return m_series; }
    bool IsByCategory() const { return m_byCategory; }
    // Stacks the bars by category or by card and draws them again.
    void ShowByCategory(bool byCategory);
    std::int64_t Total() const { return m_nTotal; }
    // "합계 : %s 원", as under the list.
    QString TotalText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void CreateControls();
    void PlaceChartAndLegend(bool withLegend);
    void resizeEvent(QResizeEvent* event) override;
    bool m_withLegend = false;
    // The stacks of the summary by card or by category, filling m_months (and m_series).
    std::vector<ChartStack> CardStacks(const ExpenseFilter& filter, bool filtered);
    std::vector<ChartStack> CategoryStacks(const ExpenseFilter& filter);

    PictureWidget* m_titlePicture = nullptr;
    QLabel* m_lblRange = nullptr;
    QLabel* m_lblLegend = nullptr;
    SpendingChartWidget* m_chart = nullptr;

    ExpenseQuery m_query{};
    SpendingSeries m_series;
    std::vector<SpendingMonth> m_months;
    bool m_byCategory = false;
    std::int64_t m_nTotal = 0;
};
