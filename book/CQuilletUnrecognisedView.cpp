#include "book/CQuilletUnrecognisedView.h"

#include "book/BookClock.h"
#include "book/BookFonts.h"
#include "book/CMainFrame.h"
#include "book/CQuilletDoc.h"
#include "book/DialogUnits.h"
#include "book/MenuTable.h"
#include "book/MessagePrompter.h"
#include "book/PhoneListStyle.h"
#include "book/PictureWidget.h"
#include "book/Pictures.h"
#include "book/QtText.h"
#include "platform/DebugTrace.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>

#include <algorithm>

namespace {

const QString kTitleWords = QStringLiteral("미인식 문자");
const QString kNoneLeft = QStringLiteral("미인식 문자가 없습니다");
const QString kSelectAnItem = QStringLiteral("항목를 선택하세요.");
const QString kReadFailed = QStringLiteral("미인식 문자를\r\n읽지 못하였습니다.");
const QString kHideFailed = QStringLiteral("무시하지\r\n못하였습니다.");
constexpr int kColumnWidths[] = {75, 120, 250};

} // namespace

CQuilletUnrecognisedView::CQuilletUnrecognisedView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent)
    : CTaskView(document, frame, parent)
{
    setObjectName(QStringLiteral("unrecognisedView"));
    CreateControls();
}

void CQuilletUnrecognisedView::CreateControls()
{
    m_titlePicture = new PictureWidget(this);
    m_titlePicture->setObjectName(QStringLiteral("titlePicture"));
    m_titlePicture->move(dialogPoint(7, 7));
    m_columnTitles = new PictureWidget(this);
    m_columnTitles->setObjectName(QStringLiteral("columnTitlePicture"));
    m_columnTitles->move(dialogPoint(0, 24));

    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("unrecognisedList"));
    m_list->setGeometry(dialogRect(1, 33, 136, 101));
    m_list->setModel(&m_rows);
    applyPhoneListStyle(*m_list);
    m_list->setFont(listFont());
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &CQuilletUnrecognisedView::ShowSelectedText);
    connect(&m_rows, &QAbstractItemModel::modelReset, this, [this] {
        for (int column = 0; column < UnrecognisedListModel::ColumnCount; ++column)
            m_list->setColumnWidth(column, kColumnWidths[column]);
    });

    m_lblEmpty = new QLabel(kNoneLeft, this);
    m_lblEmpty->setObjectName(QStringLiteral("unrecognisedEmpty"));
    m_lblEmpty->setAlignment(Qt::AlignCenter);
    m_lblEmpty->setGeometry(dialogRect(1, 60, 136, 20));

    // The whole text of the chosen row, as it was received.
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("unrecognisedText"));
    m_text->setGeometry(dialogRect(1, 137, 136, 61));
    m_text->setReadOnly(true);
    m_text->setFont(tahomaFont(18));
}

void CQuilletUnrecognisedView::OnInitialUpdate()
{
    m_titlePicture->setPicture(taskTitlePicture(kTitleWords));
    m_columnTitles->setPicture(unrecognisedColumnTitlesPicture());
    LoadTexts();
}

bool CQuilletUnrecognisedView::OnCommand(int commandId)
{
    switch (commandId) {
    case kCommandUnrecognisedRecord:
        if (const UnrecognisedText* text = SelectedText())
            frame().OpenEntryFromText(*text);
        return true;
    case kCommandUnrecognisedTeach:
        if (const UnrecognisedText* text = SelectedText())
            frame().OpenTeachView(*text);
        return true;
    case kCommandUnrecognisedHide:
        HideSelected();
        return true;
    default:
        return false;
    }
}

void CQuilletUnrecognisedView::LoadTexts()
{
    std::vector<UnrecognisedText> rows;
    const bool read = document().getUnrecognisedTexts([&rows](const UnrecognisedText& row) { rows.push_back(row); });
    if (!read) {
        rows.clear();
        frame().Prompter().showError(kReadFailed);
    }
    m_rows.setRows(std::move(rows), bookNow().date());
    m_lblEmpty->setVisible(read && m_rows.rowCount() == 0);
    m_text->clear();
    if (m_rows.rowCount() > 0)
        SelectRow(0);
}

void CQuilletUnrecognisedView::SelectRow(int row)
{
    m_list->selectionModel()->setCurrentIndex(m_rows.index(row, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CQuilletUnrecognisedView::ShowSelectedText()
{
    const QModelIndex current = m_list->selectionModel()->currentIndex();
    if (!current.isValid() || current.row() >= m_rows.rowCount()) {
        m_text->clear();
        return;
    }
    m_text->setPlainText(qtText(m_rows.rowAt(current.row()).text));
}

const UnrecognisedText* CQuilletUnrecognisedView::SelectedText()
{
    const QModelIndex current = m_list->selectionModel()->currentIndex();
    if (!current.isValid() || current.row() >= m_rows.rowCount()) {
        frame().Prompter().notify(kSelectAnItem);
        return nullptr;
    }
    return &m_rows.rowAt(current.row());
}

void CQuilletUnrecognisedView::HideSelected()
{
    const UnrecognisedText* text = SelectedText();
    if (!text)
        return;
    const int row = m_list->selectionModel()->currentIndex().row();
    DebugTrace(u"Hide unrecognised text : %d", text->id);
    if (!document().hideUnrecognised(text->id)) {
        frame().Prompter().showError(NamingTheStore(kHideFailed));
        return;
    }
    LoadTexts();
    // The row below takes the hidden one's place, so a run of texts is gone through with one key.
    if (m_rows.rowCount() > 0)
        SelectRow(std::min(row, m_rows.rowCount() - 1));
}
