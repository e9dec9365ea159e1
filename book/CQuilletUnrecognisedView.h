#pragma once
// The texts Quillet did not recognise ("미인식 문자"), opened from the list's menu: newest first, the
// whole text of the chosen one below the list. "지출로 기록" opens the entry filled from the text,
// "형식 등록" the teach view over it, "무시" hides it.

#include "book/CTaskView.h"
#include "book/UnrecognisedListModel.h"

class PictureWidget;
class QLabel;
class QPlainTextEdit;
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

    const UnrecognisedListModel& Model() const { return m_rows; }

private:
    void CreateControls();
    // The selected text, or nothing after telling the user to choose one.
    const UnrecognisedText* SelectedText();
    void ShowSelectedText();

    UnrecognisedListModel m_rows;
    PictureWidget* m_titlePicture = nullptr;
    PictureWidget* m_columnTitles = nullptr;
    QTableView* m_list = nullptr;
    QLabel* m_lblEmpty = nullptr;
    QPlainTextEdit* m_text = nullptr;
};
