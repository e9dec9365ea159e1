#include "book/CQuilletUnrecognisedView.h"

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
#include "book/QtText.h"
#include "book/UnrecognisedStoring.h"
#include "book/TitledList.h"
#include "platform/DebugTrace.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace {

const QString kTitleWords = QStringLiteral("미인식 문자");
const QString kNoneLeft = QStringLiteral("미인식 문자가 없습니다");
const QString kSelectAnItem = QStringLiteral("항목를 선택하세요.");
const QString kReadFailed = QStringLiteral("미인식 문자를\r\n읽지 못하였습니다.");
const QString kHideFailed = QStringLiteral("무시하지\r\n못하였습니다.");
const QString kUnhideFailed = QStringLiteral("무시를 취소하지\r\n못하였습니다.");
const QString kHiddenTitleWords = QStringLiteral("무시한 문자");
const QString kNoneHidden = QStringLiteral("무시한 문자가 없습니다");
const QString kUnhidden = QStringLiteral("무시를 취소하였습니다.");
const QString kTodaysOffer = QStringLiteral("최신 형식 인식을 켜면\n%1건을 저장할 수 있습니다");
const QString kTodaysNothing = QStringLiteral("최신 카드문자 형식으로\r\n읽을 수 있는 문자가 없습니다.");
const QString kTodaysOnFailed = QStringLiteral("최신 카드문자 형식 인식을\r\n켜지 못하였습니다.");
const QString kTodaysStored = QStringLiteral("최신 카드문자 형식 인식을 켜고 %1건을 저장하였습니다.");
const QString kTodaysSomeFailed = QStringLiteral("최신 카드문자 형식 인식을 켰습니다.\r\n%1건을 저장하고 %2건은 저장하지 못하였습니다.");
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
    const TitledList parts =
        addTitledList(*this, QStringLiteral("columnTitlePicture"), QStringLiteral("unrecognisedList"), m_rows, 101);
    m_titlePicture = parts.title;
    m_columnTitles = parts.bar;
    m_list = parts.list;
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

    // Beside the title, while the option of today's texts is off and would take some of these.
    m_todaysOffer = new QPushButton(this);
    m_todaysOffer->setObjectName(QStringLiteral("todaysOffer"));
    m_todaysOffer->setGeometry(dialogRect(80, 3, 56, 19));
    m_todaysOffer->setFont(listFont());
    m_todaysOffer->hide();
    connect(m_todaysOffer, &QPushButton::clicked, this, &CQuilletUnrecognisedView::StoreWithTodaysFormats);

    // The list takes the extra height, the text below it the extra width.
    auto* growth = new FormGrowth(*this);
    growth->followRight(m_todaysOffer);
    growth->widen(m_columnTitles);
    growth->fill(m_list);
    growth->widen(m_lblEmpty);
    growth->followBottomWiden(m_text);
    m_list->horizontalHeader()->setStretchLastSection(true);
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
    case kCommandUnrecognisedTodays:
        StoreWithTodaysFormats();
        return true;
    case kCommandUnrecognisedShowHidden:
        ShowHidden(true);
        return true;
    case kCommandUnrecognisedUnhide:
        UnhideSelected();
        return true;
    case kCommandCloseHiddenTexts:
        ShowHidden(false);
        return true;
    default:
        return false;
    }
}

void CQuilletUnrecognisedView::LoadTexts()
{
    std::vector<UnrecognisedText> rows;
    const auto keep = [&rows](const UnrecognisedText& row) { rows.push_back(row); };
    const bool read = m_showingHidden ? document().getHiddenUnrecognisedTexts(keep) : document().getUnrecognisedTexts(keep);
    if (!read) {
        rows.clear();
        frame().Prompter().showError(kReadFailed);
    }
    m_rows.setRows(std::move(rows), bookNow().date());
    m_lblEmpty->setText(m_showingHidden ? kNoneHidden : kNoneLeft);
    m_lblEmpty->setVisible(read && m_rows.rowCount() == 0);
    UpdateTodaysOffer();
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

void CQuilletUnrecognisedView::UpdateTodaysOffer()
{
    m_todaysTake.clear();
    if (!m_showingHidden && document().getMessageFormats() == MessageFormats::Classic) {
        std::vector<UnrecognisedText> shown;
        for (int row = 0; row < m_rows.rowCount(); ++row)
            shown.push_back(m_rows.rowAt(row));
        m_todaysTake = textsTodaysFormatsTake(shown);
    }
    m_todaysOffer->setText(kTodaysOffer.arg(m_todaysTake.size()));
    m_todaysOffer->setVisible(!m_todaysTake.empty());
}

void CQuilletUnrecognisedView::StoreWithTodaysFormats()
{
    MessagePrompter& prompter = frame().Prompter();
    if (m_todaysTake.empty()) {
        prompter.notify(kTodaysNothing);
        return;
    }
    if (!document().modifyMessageFormats(MessageFormats::Current)) {
        prompter.showError(NamingTheStore(kTodaysOnFailed));
        return;
    }
    const StoredTexts stored = storeTextsWithTodaysFormats(document(), m_todaysTake);
    if (stored.failed > 0)
        prompter.showError(NamingTheStore(kTodaysSomeFailed.arg(stored.stored).arg(stored.failed)));
    else
        prompter.tell(kTodaysStored.arg(stored.stored));
    LoadTexts();
}

void CQuilletUnrecognisedView::ShowHidden(bool hidden)
{
    m_showingHidden = hidden;
    m_titlePicture->setPicture(taskTitlePicture(hidden ? kHiddenTitleWords : kTitleWords));
    frame().LoadMenu(hidden ? kMenuHiddenTexts : kMenuUnrecognised);
    LoadTexts();
}

void CQuilletUnrecognisedView::UnhideSelected()
{
    const UnrecognisedText* text = SelectedText();
    if (!text)
        return;
    const int row = m_list->selectionModel()->currentIndex().row();
    DebugTrace(u"Unhide unrecognised text : %d", text->id);
    if (!document().unhideUnrecognised(text->id)) {
        frame().Prompter().showError(NamingTheStore(kUnhideFailed));
        return;
    }
    frame().Prompter().tell(kUnhidden);
    LoadTexts();
    if (m_rows.rowCount() > 0)
        SelectRow(std::min(row, m_rows.rowCount() - 1));
}
