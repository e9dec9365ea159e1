#pragma once
// The detail view: one stored expense on the expense form, to correct or delete.

#include "book/CTaskView.h"
#include "book/ExpenseForm.h"

#include <cstdint>

class CQuilletDetailView : public CTaskView {
    Q_OBJECT
public:
    CQuilletDetailView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    bool OnCommand(int commandId) override;
    bool HasUnsavedInput() const override { return m_form.HasChanges(); }

    // Fills the form from the stored expense of that id.
    void LoadExpense(std::int32_t id);
    // "내용수정" and "내용삭제": ask, change data.db, and return to the list.
    void Modify();
    void Delete();
    void ApplyKeyboardState(unsigned keyboardFlags) { m_form.ApplyKeyboardState(keyboardFlags); }

    std::int32_t ExpenseId() const { return m_expenseId; }

private:
    ExpenseForm m_form;
    std::int32_t m_expenseId = 0;
    std::int32_t m_storedExpenseType = kExpenseApproval;
};
