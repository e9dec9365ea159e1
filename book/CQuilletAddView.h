#pragma once
// The entry view: records one expense by hand on the expense form.

#include "book/CTaskView.h"
#include "book/ExpenseForm.h"
#include "store/MessageOrigin.h"

#include <optional>

struct UnrecognisedText;

class CQuilletAddView : public CTaskView {
    Q_OBJECT
public:
    CQuilletAddView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    bool OnCommand(int commandId) override;
    // The date, the first field of the form.
    void FocusFirstField() override { m_form.FocusFirstField(); }
    bool HasUnsavedInput() const override { return m_form.HasChanges(); }

    // "지출로 기록" of an unrecognised text: the form filled from the text (its receive time, the
    // amount, shop and card the book reads off it, the text as the memo) for the user to check.
    // The saved expense keeps the text as its origin, which takes it off the unrecognised list.
    void FillFromText(const UnrecognisedText& text);

    // "내용저장": asks, stores the form as a new expense, and returns to the list.
    void Save();
    // The soft keyboard changed state.
    void ApplyKeyboardState(unsigned keyboardFlags) { m_form.ApplyKeyboardState(keyboardFlags); }

private:
    ExpenseForm m_form;
    std::optional<MessageOrigin> m_origin; // the unrecognised text the entry was filled from
};
