#pragma once
// The layouts the user taught ("등록한 형식"), opened from the list's menu: name, card and pattern
// of each. "이름변경" gives the chosen layout the name typed below the list; "삭제" deletes it
// after asking (its texts are no longer read from the next message on; stored expenses stay).

#include "book/CTaskView.h"
#include "book/LayoutListModel.h"

class PictureWidget;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

class CQuilletLayoutsView : public CTaskView {
    Q_OBJECT
public:
    CQuilletLayoutsView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    bool OnCommand(int commandId) override;

    // Reads the layouts again; a read that fails says "오류" and shows nothing.
    void LoadLayouts();
    void SelectRow(int row);
    void RenameSelected();
    void DeleteSelected();

    const LayoutListModel& Model() const { return m_rows; }

private:
    void CreateControls();
    // The selected row, or -1 after telling the user to choose one.
    int SelectedRow();

    LayoutListModel m_rows;
    PictureWidget* m_titlePicture = nullptr;
    PictureWidget* m_columnTitles = nullptr;
    QTableView* m_list = nullptr;
    QLabel* m_lblEmpty = nullptr;
    QPlainTextEdit* m_pattern = nullptr;
    QLineEdit* m_newName = nullptr;
};
