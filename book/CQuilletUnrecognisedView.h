#pragma once
// The texts Quillet did not recognise ("미인식 문자"), opened from the list's menu: newest first, the
// whole text of the chosen one below the list. "지출로 기록" opens the entry filled from the text,
// "형식 등록" the teach view over it, "무시" hides it; "무시한 문자" lists the hidden ones, where
// "무시 취소" takes it back. While the option of today's card texts is off and it would take some
// of the texts, the view says so and offers to turn it on and store them in one step.

#include "book/CTaskView.h"
#include "book/UnrecognisedListModel.h"

#include <vector>

class PictureWidget;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

class CQuilletUnrecognisedView : public CTaskView {
    Q_OBJECT
public:
    CQuilletUnrecognisedView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    bool OnCommand(int commandId) override;

    // Reads the texts again; a read that fails says "오류" and shows nothing.
    void LoadTexts();
    void SelectRow(int row);
    // "무시": the selected text leaves the list (data.db keeps it, so it is not kept again).
    void HideSelected();
    // "무시 취소": the selected hidden text is listed again.
    void UnhideSelected();
    // Between the texts and the hidden ones ("무시한 문자").
    void ShowHidden(bool hidden);
    bool IsShowingHidden() const { return m_showingHidden; }
    // Turns today's formats on and stores the texts they take.
    void StoreWithTodaysFormats();
    // The offer's button; shown while the option is off and would take a text.
    QPushButton* TodaysOffer() const { return m_todaysOffer; }

    const UnrecognisedListModel& Model() const { return m_rows; }

private:
    void CreateControls();
    // The selected text, or nothing after telling the user to choose one.
    const UnrecognisedText* SelectedText();
    void ShowSelectedText();
    void UpdateTodaysOffer();

    UnrecognisedListModel m_rows;
    PictureWidget* m_titlePicture = nullptr;
    PictureWidget* m_columnTitles = nullptr;
    QTableView* m_list = nullptr;
    QLabel* m_lblEmpty = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_todaysOffer = nullptr;
    bool m_showingHidden = false;
    std::vector<UnrecognisedText> m_todaysTake;
};
