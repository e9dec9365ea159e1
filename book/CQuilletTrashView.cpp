#include "book/CQuilletTrashView.h"

#include "book/BookClock.h"
#include "book/BookFonts.h"
#include "book/CMainFrame.h"
#include "book/CQuilletDoc.h"
#include "book/DialogUnits.h"
#include "book/FormGrowth.h"
#include "book/MenuTable.h"
#include "book/MessagePrompter.h"
#include "book/PictureWidget.h"
#include "book/Pictures.h"
#include "book/TitledList.h"
#include "platform/DebugTrace.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>

namespace {

const QString kTitleWords = QStringLiteral("휴지통");
const QString kTrashEmpty = QStringLiteral("휴지통이 비어 있습니다");
const QString kSelectAnItem = QStringLiteral("항목를 선택하세요.");
const QString kEmptyQuestion = QStringLiteral("휴지통의 내용을 모두 지우시겠습니까?\r\n지운 내용은 되살릴 수 없습니다.");
const QString kReadFailed = QStringLiteral("휴지통을\r\n읽지 못하였습니다.");
const QString kRestored = QStringLiteral("복원되었습니다.");
const QString kRestoreFailed = QStringLiteral("복원에\r\n실패하였습니다.");
const QString kEmptyFailed = QStringLiteral("휴지통을\r\n비우지 못하였습니다.");
constexpr int kDeletedColumnWidth = 100;

} // namespace

CQuilletTrashView::CQuilletTrashView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent)
    : CTaskView(document, frame, parent)
{
    setObjectName(QStringLiteral("trashView"));
    CreateControls();
}

void CQuilletTrashView::CreateControls()
{
    const TitledList parts = addTitledList(*this, QStringLiteral("columnTitlePicture"), QStringLiteral("trashList"), m_rows, 153);
    m_titlePicture = parts.title;
    m_columnTitles = parts.bar;
    m_list = parts.list;
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);

    m_lblEmpty = new QLabel(kTrashEmpty, this);
    m_lblEmpty->setObjectName(QStringLiteral("trashEmpty"));
    m_lblEmpty->setAlignment(Qt::AlignCenter);
    m_lblEmpty->setGeometry(dialogRect(1, 60, 136, 20));

    auto* growth = new FormGrowth(*this);
    growth->widen(m_columnTitles);
    growth->fill(m_list);
    growth->widen(m_lblEmpty);
    // The expense takes what the deletion day leaves.
    m_list->horizontalHeader()->setSectionResizeMode(TrashListModel::ExpenseColumn, QHeaderView::Stretch);
}

void CQuilletTrashView::OnInitialUpdate()
{
    m_titlePicture->setPicture(taskTitlePicture(kTitleWords));
    m_columnTitles->setPicture(trashColumnTitlesPicture());
    LoadTrash();
}

bool CQuilletTrashView::OnCommand(int commandId)
{
    switch (commandId) {
    case kCommandTrashRestore:
        RestoreSelected();
        return true;
    case kCommandTrashEmpty:
        EmptyTrash();
        return true;
    default:
        return false;
    }
}

void CQuilletTrashView::LoadTrash()
{
    std::vector<TrashRow> rows;
    const bool read = document().getTrashList([&rows](const TrashRow& row) { rows.push_back(row); });
    if (!read) {
        rows.clear();
        frame().Prompter().showError(kReadFailed);
    }
    m_list->setFont(listFont());
    m_rows.setRows(std::move(rows), bookNow().date(), document().userCardNames());
    m_list->setColumnWidth(TrashListModel::DeletedColumn, kDeletedColumnWidth);
    m_lblEmpty->setVisible(read && m_rows.rowCount() == 0);
    if (m_rows.rowCount() > 0)
        SelectRow(0);
}

void CQuilletTrashView::SelectRow(int row)
{
    m_list->selectionModel()->setCurrentIndex(m_rows.index(row, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CQuilletTrashView::RestoreSelected()
{
    MessagePrompter& prompter = frame().Prompter();
    const QModelIndex current = m_list->selectionModel()->currentIndex();
    if (!current.isValid() || current.row() >= m_rows.rowCount()) {
        prompter.notify(kSelectAnItem);
        return;
    }
    const std::int32_t id = m_rows.rowAt(current.row()).record.id;
    DebugTrace(u"Restore ID : %d", id);
    if (!document().restoreFromTrash(id))
        prompter.showError(kRestoreFailed);
    else
        prompter.tell(kRestored);
    LoadTrash();
}

void CQuilletTrashView::EmptyTrash()
{
    MessagePrompter& prompter = frame().Prompter();
    if (m_rows.rowCount() == 0 || !prompter.askYesNoDefaultNo(kEmptyQuestion))
        return;
    if (!document().emptyTrash())
        prompter.showError(kEmptyFailed);
    LoadTrash();
}
