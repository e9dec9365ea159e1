#pragma once
// "카드 청구": per card what its next bill will take on its payment day (purchases and cancellations
// of its usage period, the instalment shares falling on it), the instalments still to come, the
// overseas approvals whose won amount is not known yet and the 전월실적 progress of this month;
// check cards show this month's spending, paid already. Double-clicking a card's row (or "상세보기")
// shows the days of that bill's period in the list, one row per expense.

#include "book/CTaskView.h"
#include "cards/CardBills.h"

#include <optional>
#include <vector>

class QLabel;
class QTableWidget;

class CQuilletCardBillsView : public CTaskView {
    Q_OBJECT
public:
    CQuilletCardBillsView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    bool OnCommand(int commandId) override;

    // Reads the cards and their expenses again and fills the rows.
    void LoadBills();
    // Back to the list over the period of the row's bill.
    void ShowBillInList(int row);

    QTableWidget* Table() const { return m_table; }
    // The bill of each row (nothing for a check card or a card without a payment day).
    const std::vector<std::optional<CardBill>>& RowBills() const { return m_rowBills; }

private:
    void CreateControls();

    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblNote = nullptr;
    QTableWidget* m_table = nullptr;
    std::vector<std::optional<CardBill>> m_rowBills;
};
