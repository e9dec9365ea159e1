#include "book/CQuilletBatchView.h"

#include "book/BookClock.h"
#include "book/BookFonts.h"
#include "book/CQuilletDoc.h"
#include "book/FormGrowth.h"
#include "book/MenuTable.h"
#include "book/PastMessageRowText.h"
#include "book/PictureWidget.h"
#include "book/QtText.h"
#include "book/TitledList.h"
#include "import/PastPayments.h"
#include "msgstore/DeviceTable.h"
#include "platform/DevicePath.h"
#include "platform/FixedText.h"
#include "platform/DebugTrace.h"
#include "store/StoreRecords.h"

#include <QHeaderView>
#include <QTableView>

#include <vector>

namespace {

const QString kNothingLeft = QStringLiteral("미반영내용이 없습니다");
// A payment whose duplicate check failed (data.db locked past the busy wait): not offered, since
// storing it could store it twice; "지난내용반영" again asks again.
const QString kCheckFailed = QStringLiteral("확인 실패");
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
    const TitledList parts =
        addTitledList(*this, QStringLiteral("barPicture"), QStringLiteral("messageList"), m_messages, 153);
    m_titlePicture = parts.title;
    m_barPicture = parts.bar;
    m_list = parts.list;
    connect(&m_messages, &QAbstractItemModel::modelReset, this, &CQuilletBatchView::ApplyColumnWidths);

    auto* growth = new FormGrowth(*this);
    growth->widen(m_barPicture);
    growth->fill(m_list);
    m_list->horizontalHeader()->setStretchLastSection(true);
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

void CQuilletBatchView::ShowStoreMissing(const char16_t* devicePath)
{
    // Not "nothing left": the payments may be there, in a store that is elsewhere or missing.
    DebugTrace(u"message store %s could not be started", textOf(devicePath));
    m_messages.showNothingLeft(QStringLiteral("문자 저장소를 열 수 없습니다: %1")
                                   .arg(qtText(hostPathOf(textOf(devicePath)))));
}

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

    std::vector<PastPayment> payments;
    std::vector<UnrecognisedMessage> unrecognised;
    const TaughtLayouts layouts = document().taughtLayouts();
    if (!listPastPayments(model->volumePath, m_parser, document().getMessageFormats(), document().storedChecks(),
                          payments, layouts.empty() ? nullptr : &layouts, &unrecognised)) {
        ShowStoreMissing(model->volumePath);
        return;
    }
    // The past texts that look like payments but no rule took wait in "미인식 문자".
    document().keepUnrecognised(unrecognised);

    const QDate today = bookNow().date();
    m_messages.beginAppending();
    for (const PastPayment& payment : payments) {
        const QString text = pastMessageRowText(payment.record, today, document().cardName(payment.record.cardType));
        if (payment.state == StoredState::NotStored)
            m_messages.appendRow(payment.record, payment.origin, text);
        else if (payment.state == StoredState::CheckFailed)
            m_messages.appendFailedRow(payment.record, kCheckFailed + QLatin1Char(' ') + text);
    }
    m_messages.endAppending();

    if (m_messages.rowCount() == 0)
        ShowNothingLeft();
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
        const ExpenseInserter insert = [this](const ExpenseRecord& record, const MessageOrigin& origin) {
            return document().addExpense(record, origin, AlreadyStoredRule::MessageOrDuplicateKey);
        };
        for (int row = 0; row < m_messages.rowCount(); ++row)
            if (m_messages.isChecked(row) && !m_messages.checkFailedAt(row))
                applyPastPayment(m_messages.recordAt(row), m_messages.originAt(row), insert);
    }
    LoadPastMessages();
}
