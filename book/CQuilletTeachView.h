#pragma once
// Teaching a layout from one unrecognised text ("형식 등록"). The user marks the amount and the shop
// (words selected in the text, or picked from the words the view offers), names the card (one of
// the card table's, or a new name, added after its rows) and says whether the text is a
// cancellation. The view shows, as the marks change, which of the other unrecognised texts the
// layout would take; "형식저장" saves it and then offers to store those texts as expenses.

#include "book/CTaskView.h"
#include "book/UnrecognisedListModel.h"
#include "import/TaughtLayoutStore.h"
#include "store/UnrecognisedTexts.h"

#include <vector>

class PictureWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

class CQuilletTeachView : public CTaskView {
    Q_OBJECT
public:
    CQuilletTeachView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    bool OnCommand(int commandId) override;
    bool HasUnsavedInput() const override;

    // The example: its text shown, the words offered, the other unrecognised texts read for the
    // preview.
    void LoadExample(const UnrecognisedText& example);

    // The words selected in the text become the amount or the shop; a notice when none are.
    void MarkSelectionAsAmount();
    void MarkSelectionAsShop();
    // Builds the layout from the marks (nothing saved) and lists the other texts it would take.
    void UpdatePreview();
    // "형식저장": asks, saves, then offers the texts it takes for storing.
    void Save();

    // What the user has marked, as the core takes it.
    LayoutRequest Request() const;
    // The other unrecognised texts the layout as marked now would take (the preview's rows).
    const UnrecognisedListModel& TakenModel() const { return m_taken; }
    // Why the marks give no layout now; None when they give one.
    TeachProblem PreviewProblem() const { return m_problem; }

private:
    void CreateControls();
    void FillCardList();
    void MarkSelection(QComboBox& target);

    UnrecognisedText m_example;
    std::vector<UnrecognisedText> m_others; // the other unrecognised texts, newest first
    UnrecognisedListModel m_taken;
    TeachProblem m_problem = TeachProblem::None;
    QStringList m_filled; // the marks as first offered, for HasUnsavedInput

    PictureWidget* m_titlePicture = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QComboBox* m_amount = nullptr;
    QComboBox* m_shop = nullptr;
    QComboBox* m_card = nullptr;
    QCheckBox* m_cancellation = nullptr;
    QLineEdit* m_name = nullptr;
    PictureWidget* m_takenBar = nullptr;
    QTableView* m_takenList = nullptr;
    QLabel* m_problemLabel = nullptr;
};
