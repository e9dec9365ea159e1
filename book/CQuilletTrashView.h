#pragma once
// The trash ("휴지통"), opened from the list's menu: the deleted expenses, newest deletion first.
// "복원" puts the chosen expense back under its own id; "비우기" deletes every trashed expense
// for good after asking.

#include "book/CTaskView.h"
#include "book/TrashListModel.h"

class PictureWidget;
class QLabel;
class QTableView;

class CQuilletTrashView : public CTaskView {
    Q_OBJECT
public:
    CQuilletTrashView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    bool OnCommand(int commandId) override;

    // Reads the trash again; a read that fails says "오류" and shows nothing.
    void LoadTrash();
    // "복원": the selected expense back into the book.
    void RestoreSelected();
    // "비우기": asks first (Enter answers 아니요), then deletes every trashed expense.
    void EmptyTrash();
    // Selects a row of the list (tests, and the view's first row at opening).
    void SelectRow(int row);

    const TrashListModel& Model() const { return m_rows; }

private:
    void CreateControls();

    TrashListModel m_rows;
    PictureWidget* m_titlePicture = nullptr;
    PictureWidget* m_columnTitles = nullptr;
    QTableView* m_list = nullptr;
    QLabel* m_lblEmpty = nullptr;
};
