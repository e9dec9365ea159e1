#pragma once
// The entry view: records one expense by hand on the expense form.

#include "book/CTaskView.h"
#include "book/ExpenseForm.h"

class CQuilletAddView : public CTaskView {
    Q_OBJECT
public:
    CQuilletAddView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    bool OnCommand(int commandId) override;
    // The date, the first field of the form.
    void FocusFirstField() override { m_form.FocusFirstField(); }
    bool HasUnsavedInput() const override { return m_form.HasChanges(); }

    // "내용저장": asks, stores the form as a new expense, and returns to the list.
    void Save();
    // The soft keyboard changed state.
    void ApplyKeyboardState(unsigned keyboardFlags) { m_form.ApplyKeyboardState(keyboardFlags); }

private:
    ExpenseForm m_form;
};
