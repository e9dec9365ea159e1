#include "book/CQuilletLayoutsView.h"

#include "book/BookFonts.h"
#include "book/CMainFrame.h"
#include "book/CQuilletDoc.h"
#include "book/DialogUnits.h"
#include "book/FormGrowth.h"
#include "book/MenuTable.h"
#include "book/MessagePrompter.h"
#include "book/PictureWidget.h"
#include "book/Pictures.h"
#include "book/QtText.h"
#include "book/TitledList.h"
#include "parser/taught/TaughtLayout.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

#include <algorithm>

namespace {

const QString kTitleWords = QStringLiteral("등록한 형식");
const QString kNoneYet = QStringLiteral("등록한 형식이 없습니다");
const QString kSelectAnItem = QStringLiteral("항목를 선택하세요.");
const QString kReadFailed = QStringLiteral("등록한 형식을\r\n읽지 못하였습니다.");
const QString kTypeNewName = QStringLiteral("새 이름을\r\n입력하세요.");
const QString kNameTaken = QStringLiteral("같은 이름의 형식이\r\n이미 있습니다.");
const QString kRenamed = QStringLiteral("이름을 바꾸었습니다.");
const QString kDeleteQuestion = QStringLiteral("'%1' 형식을 삭제하시겠습니까?");
const QString kDeleted = QStringLiteral("삭제되었습니다.");
const QString kChangeFailed = QStringLiteral("변경에\r\n실패하였습니다.");
constexpr int kColumnWidths[] = {130, 100, 215};

} // namespace

CQuilletLayoutsView::CQuilletLayoutsView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent)
    : CTaskView(document, frame, parent)
{
    setObjectName(QStringLiteral("layoutsView"));
    CreateControls();
}

void CQuilletLayoutsView::CreateControls()
{
    const TitledList parts =
        addTitledList(*this, QStringLiteral("columnTitlePicture"), QStringLiteral("layoutList"), m_rows, 97);
    m_titlePicture = parts.title;
    m_columnTitles = parts.bar;
    m_list = parts.list;
    m_list->setFont(listFont());
    connect(&m_rows, &QAbstractItemModel::modelReset, this, [this] {
        for (int column = 0; column < LayoutListModel::ColumnCount; ++column)
            m_list->setColumnWidth(column, kColumnWidths[column]);
    });
    // The chosen layout's whole pattern, and its name ready to be changed, wait below.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        const bool chosen = current.isValid() && current.row() < m_rows.rowCount();
        m_pattern->setPlainText(chosen ? m_rows.rowAt(current.row()).pattern : QString());
        m_newName->setText(chosen ? m_rows.rowAt(current.row()).name : QString());
    });

    m_lblEmpty = new QLabel(kNoneYet, this);
    m_lblEmpty->setObjectName(QStringLiteral("layoutsEmpty"));
    m_lblEmpty->setAlignment(Qt::AlignCenter);
    m_lblEmpty->setGeometry(dialogRect(1, 60, 136, 20));

    m_pattern = new QPlainTextEdit(this);
    m_pattern->setObjectName(QStringLiteral("layoutPattern"));
    m_pattern->setGeometry(dialogRect(1, 133, 136, 44));
    m_pattern->setReadOnly(true);
    m_pattern->setFont(tahomaFont(18));

    auto* nameLabel = new QLabel(QStringLiteral("새 이름"), this);
    nameLabel->setGeometry(dialogRect(3, 180, 30, 12));
    nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_newName = new QLineEdit(this);
    m_newName->setObjectName(QStringLiteral("newLayoutName"));
    m_newName->setGeometry(dialogRect(36, 180, 99, 12));

    auto* growth = new FormGrowth(*this);
    growth->widen(m_columnTitles);
    growth->fill(m_list);
    growth->widen(m_lblEmpty);
    growth->followBottomWiden(m_pattern);
    growth->followBottom(nameLabel);
    growth->followBottomWiden(m_newName);
    m_list->horizontalHeader()->setStretchLastSection(true);
}

void CQuilletLayoutsView::OnInitialUpdate()
{
    m_titlePicture->setPicture(taskTitlePicture(kTitleWords));
    m_columnTitles->setPicture(layoutsColumnTitlesPicture());
    LoadLayouts();
}

bool CQuilletLayoutsView::OnCommand(int commandId)
{
    switch (commandId) {
    case kCommandLayoutRename:
        RenameSelected();
        return true;
    case kCommandLayoutDelete:
        DeleteSelected();
        return true;
    default:
        return false;
    }
}

void CQuilletLayoutsView::LoadLayouts()
{
    std::vector<StoredLayout> stored;
    const bool read = document().getTaughtLayouts([&stored](const StoredLayout& layout) { stored.push_back(layout); });
    if (!read) {
        stored.clear();
        frame().Prompter().showError(kReadFailed);
    }
    std::vector<LayoutRow> rows;
    rows.reserve(stored.size());
    for (const StoredLayout& layout : stored) {
        TaughtLayout readable;
        // A layout written by a later version still shows by its name; the programs leave it out.
        const QString pattern = layoutFromData(layout.data, readable) ? qtText(layoutPattern(readable)) : QString();
        QString card = document().cardName(layout.cardType);
        if (layout.cancellation)
            card += QStringLiteral(" 취소");
        rows.push_back({qtText(layout.name), card, pattern});
    }
    m_rows.setRows(std::move(rows));
    m_lblEmpty->setVisible(read && m_rows.rowCount() == 0);
    m_newName->clear();
    m_pattern->clear();
    if (m_rows.rowCount() > 0)
        SelectRow(0);
}

void CQuilletLayoutsView::SelectRow(int row)
{
    m_list->selectionModel()->setCurrentIndex(m_rows.index(row, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int CQuilletLayoutsView::SelectedRow()
{
    const QModelIndex current = m_list->selectionModel()->currentIndex();
    if (!current.isValid() || current.row() >= m_rows.rowCount()) {
        frame().Prompter().notify(kSelectAnItem);
        return -1;
    }
    return current.row();
}

void CQuilletLayoutsView::RenameSelected()
{
    MessagePrompter& prompter = frame().Prompter();
    const int row = SelectedRow();
    if (row < 0)
        return;
    const QString name = m_rows.rowAt(row).name;
    const QString newName = m_newName->text().trimmed();
    if (newName.isEmpty()) {
        prompter.notify(kTypeNewName);
        return;
    }
    if (newName == name)
        return;
    switch (document().renameLayout(utf16Of(name), utf16Of(newName))) {
    case LayoutWrite::Done:
        prompter.tell(kRenamed);
        break;
    case LayoutWrite::NameTaken:
        prompter.notify(kNameTaken);
        return;
    case LayoutWrite::NotFound:
        // Another book deleted it meanwhile: the list shows what is left.
        break;
    case LayoutWrite::Failed:
        prompter.showError(NamingTheStore(kChangeFailed));
        return;
    }
    LoadLayouts();
    if (m_rows.rowCount() > 0)
        SelectRow(std::min(row, m_rows.rowCount() - 1));
}

void CQuilletLayoutsView::DeleteSelected()
{
    MessagePrompter& prompter = frame().Prompter();
    const int row = SelectedRow();
    if (row < 0)
        return;
    const QString name = m_rows.rowAt(row).name;
    if (!prompter.askYesNoDefaultNo(kDeleteQuestion.arg(name)))
        return;
    const LayoutWrite removed = document().removeLayout(utf16Of(name));
    if (removed == LayoutWrite::Failed) {
        prompter.showError(NamingTheStore(kChangeFailed));
        return;
    }
    if (removed == LayoutWrite::Done)
        prompter.tell(kDeleted);
    LoadLayouts();
}
