#include "book/CQuilletBatchView.h"

#include "book/BookClock.h"
#include "book/BookFonts.h"
#include "book/CQuilletDoc.h"
#include "book/DialogUnits.h"
#include "book/MenuTable.h"
#include "book/PastMessageRowText.h"
#include "book/PhoneListStyle.h"
#include "book/PictureWidget.h"
#include "msgstore/DeviceTable.h"
#include "msgstore/MessageStore.h"
#include "msgstore/ReceiveTime.h"
#include "platform/DebugTrace.h"
#include "platform/FixedText.h"
#include "store/DuplicateRule.h"
#include "store/StoreRecords.h"

#include <QHeaderView>
#include <QTableView>

#include <optional>
#include <string>

namespace {

const QString kNothingLeft = QStringLiteral("미반영내용이 없습니다");
constexpr int kMessageColumnWidth = 445;
constexpr int kNoticeColumnWidth = 450;

} // namespace

CQuilletBatchView::CQuilletBatchView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent)
    : CTaskView(document, frame, parent)
{
    setObjectName(QStringLiteral("importView"));
    CreateControls();
}

void CQuilletBatchView::CreateControls()
{
    m_titlePicture = new PictureWidget(this);
    m_titlePicture->setObjectName(QStringLiteral("titlePicture"));
    m_titlePicture->move(dialogPoint(7, 7));
    m_barPicture = new PictureWidget(this);
    m_barPicture->setObjectName(QStringLiteral("barPicture"));
    m_barPicture->move(dialogPoint(0, 24));

    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("messageList"));
    m_list->setGeometry(dialogRect(1, 33, 136, 153));
    m_list->setModel(&m_messages);
    applyPhoneListStyle(*m_list);
    connect(&m_messages, &QAbstractItemModel::modelReset, this, &CQuilletBatchView::ApplyColumnWidths);
}

void CQuilletBatchView::OnInitialUpdate()
{
    m_titlePicture->setPicture(taskTitlePicture(QStringLiteral("지난내용 반영")));
    m_barPicture->setPicture(unappliedBarPicture());
    ResetMessageList();
}

bool CQuilletBatchView::OnCommand(int commandId)
{
    switch (commandId) {
    case kCommandSelectAll:
        CheckAll(true);
        return true;
    case kCommandDeselectAll:
        CheckAll(false);
        return true;
    case kCommandImport:
        ApplySelection();
        return true;
    default:
        return false;
    }
}

void CQuilletBatchView::ResetMessageList()
{
    m_list->setFont(listFont());
    m_messages.resetToMessages();
}

void CQuilletBatchView::ShowNothingLeft() { m_messages.showNothingLeft(kNothingLeft); }

void CQuilletBatchView::ApplyColumnWidths()
{
    // Messages: the row text only. Nothing left: the notice in the second column.
    const bool messages = m_messages.layout() == PastMessageListModel::Layout::Messages;
    m_list->setColumnHidden(0, !messages);
    if (messages)
        m_list->setColumnWidth(0, kMessageColumnWidth);
    else
        m_list->setColumnWidth(1, kNoticeColumnWidth);
}

void CQuilletBatchView::LoadPastMessages()
{
    ResetMessageList();

    // When the configuration row cannot be read the default device's store is walked.
    ConfigurationRecord configuration = kDefaultConfiguration;
    document().getConfiguration(configuration);
    const DeviceModel* model = deviceModelAt(configuration.deviceType);
    if (!model) {
        // No phone model has that number, so there is no store to read.
        DebugTrace(u"deviceType %d is no phone model: no message store to read", configuration.deviceType);
        ShowNothingLeft();
        return;
    }

    const MessageFormats formats = document().getMessageFormats();
    // Neither result matters: a store that did not open gives no message to read.
    StartDB(nullptr, model->volumePath);
    OpenRecordSet();
    m_messages.beginAppending();
    for (StoredMessage message{}; ReadRecord(&message); message = StoredMessage{}) {
        // A cleared record per message: nothing of one payment may carry over into the next.
        ExpenseRecord record{};
        if (!parseWithFormats(m_parser, message, record, formats))
            continue;
        // Without its time the payment's day is unknown: it stays in the phone's store.
        const std::optional<std::u16string> time = expenseTimeOfMessage(message);
        if (!time) {
            DebugTrace(u"message time '%s' unreadable: left out: %s", textOf(message.messageTime),
                       textOf(message.body));
            continue;
        }
        copyText(record.expenseTime, *time);
        AddMessageRow(record);
    }
    m_messages.endAppending();
    CloseRecordSet();
    StopDB();

    if (m_messages.rowCount() == 0)
        ShowNothingLeft();
}

void CQuilletBatchView::AddMessageRow(const ExpenseRecord& record)
{
    const bool stored = isAlreadyStored(
        record, [this](const ExpenseQuery& query) { return document().getExpenseDetailListCount(query); });
    if (stored)
        return;
    m_messages.appendRow(record, pastMessageRowText(record, bookNow().date()));
}

void CQuilletBatchView::CheckAll(bool checked)
{
    m_list->setFocus();
    if (m_messages.layout() == PastMessageListModel::Layout::Messages)
        m_messages.setAllChecked(checked);
}

void CQuilletBatchView::ApplySelection()
{
    if (m_messages.layout() == PastMessageListModel::Layout::Messages) {
        for (int row = 0; row < m_messages.rowCount(); ++row) {
            if (!m_messages.isChecked(row))
                continue;
            // What the row offers, and nothing else: the store gives the new expense its id.
            const ExpenseRecord& offered = m_messages.recordAt(row);
            ExpenseRecord record{};
            copyText(record.expenseTime, textOf(offered.expenseTime));
            record.cardType = offered.cardType;
            record.expenseType = offered.expenseType;
            record.amount = offered.amount;
            copyText(record.message, textOf(offered.message));
            copyText(record.storeName, textOf(offered.storeName));

            // A failed insert is retried even when the count finds a row: an identical payment
            // of the same day stored just before would stand in for this one, and the duplicate
            // rule would never offer it again.
            const bool inserted = document().addExpense(record);
            if (!inserted || document().getExpenseDetailListCountByExpense(record) < 1) {
                DebugTrace(u"%s", u"재입력..");
                document().addExpense(record);
            }
        }
    }
    LoadPastMessages();
}
