#include "book/CQuilletCardBillsView.h"

#include "book/BookClock.h"
#include "book/CMainFrame.h"
#include "book/CQuilletDoc.h"
#include "book/CQuilletView.h"
#include "book/MenuTable.h"
#include "book/QtText.h"
#include "cards/IssuerPeriods.h"
#include "platform/DebugTrace.h"
#include "platform/TextConvert.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("카드 청구");
const QString kNoInterest = QStringLiteral("할부 이자·수수료는 포함되지 않습니다.");
const QString kReadFailed = QStringLiteral("카드 청구를 읽지 못하였습니다.");
const QString kCheckCard = QStringLiteral("체크");
const QString kPaid = QStringLiteral("%1원 (이번 달, 결제됨)");
const QString kNotSet = QStringLiteral("결제일 없음");
const QString kPending = QStringLiteral("원화 미정 %1건: %2");
const QString kInstalmentsLeft = QStringLiteral("%1건 %2원");
const QString kTargetText = QStringLiteral("%1 / %2원, %3일 남음");
const QStringList kHeadings = {QStringLiteral("카드"),     QStringLiteral("결제일"),    QStringLiteral("청구 예정"),
                               QStringLiteral("이용기간"), QStringLiteral("남은 할부"), QStringLiteral("원화 미정"),
                               QStringLiteral("전월실적")};

QString amountText(std::int64_t amount)
{
    QString text;
    CQuilletDoc::FormatAmount(amount, text);
    return text;
}

Day dayOfQDate(const QDate& date)
{
    return std::chrono::sys_days {std::chrono::year {date.year()} / std::chrono::month {static_cast<unsigned>(date.month())} /
                                  std::chrono::day {static_cast<unsigned>(date.day())}};
}

QDate qDateOf(Day day)
{
    const std::chrono::year_month_day date {day};
    return QDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                 static_cast<int>(static_cast<unsigned>(date.day())));
}

QString dayQText(Day day)
{
    return QString::fromStdString(dayText(day));
}

} // namespace

CQuilletCardBillsView::CQuilletCardBillsView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent)
    : CTaskView(document, frame, parent)
{
    setObjectName(QStringLiteral("cardBillsView"));
    CreateControls();
}

void CQuilletCardBillsView::CreateControls()
{
    auto* layout = new QVBoxLayout(this);
    m_lblTitle = new QLabel(kTitle, this);
    QFont titleFont = m_lblTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    m_lblTitle->setFont(titleFont);
    layout->addWidget(m_lblTitle);
    m_table = new QTableWidget(0, static_cast<int>(kHeadings.size()), this);
    m_table->setObjectName(QStringLiteral("cardBillsTable"));
    m_table->setHorizontalHeaderLabels(kHeadings);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table, 1);
    m_lblNote = new QLabel(kNoInterest, this);
    layout->addWidget(m_lblNote);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { ShowBillInList(row); });
}

void CQuilletCardBillsView::OnInitialUpdate()
{
    LoadBills();
}

bool CQuilletCardBillsView::OnCommand(int commandId)
{
    switch (commandId) {
    case kCommandCardBillsRefresh:
        LoadBills();
        return true;
    case kCommandCardBillsShowBill:
        ShowBillInList(m_table->currentRow());
        return true;
    default:
        return false;
    }
}

void CQuilletCardBillsView::LoadBills()
{
    const Day today = dayOfQDate(bookNow().date());
    const IssuerTableLoad issuers = loadIssuerTable(issuerTablePath());
    if (!issuers.table)
        DebugTrace(u"card bills: the issuers' table is not used: %s", toUtf16(describe(issuers.errors.front())));
    // The next bills start at most two months back; the instalments come from before too.
    const Day from = std::chrono::sys_days {(monthOfDay(today) - std::chrono::months {3}) / std::chrono::day {1}};
    const Day to = dayOfMonthOrLast(monthOfDay(today) + std::chrono::months {2}, 31);
    const std::optional<CardBills> bills = document().cardBills(issuers.table ? &*issuers.table : nullptr, from, to);
    m_table->setRowCount(0);
    m_rowBills.clear();
    if (!bills) {
        m_lblNote->setText(kReadFailed);
        return;
    }
    m_lblNote->setText(kNoInterest);
    const std::vector<InstalmentShare> instalments = bills->remainingInstalments(-1, today);
    for (const CardSetup& card : bills->cards()) {
        const std::optional<CardBill> bill = bills->nextBill(card.cardType, today);
        const std::int64_t checkSpent = bills->checkSpending(card.cardType, monthOfDay(today));
        const auto progress = bills->targetProgress(card.cardType, monthOfDay(today), today);
        std::int64_t instalmentsLeft = 0;
        int instalmentCount = 0;
        for (const InstalmentShare& share : instalments) {
            if (share.cardType == card.cardType) {
                instalmentsLeft += share.left;
                ++instalmentCount;
            }
        }
        // A card with nothing to show is left out: the card table names twenty-odd cards.
        if (!bill && checkSpent == 0 && !progress && instalmentCount == 0)
            continue;
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        m_rowBills.push_back(bill);
        const auto put = [this, row](int column, const QString& text) {
            auto* item = new QTableWidgetItem(text);
            item->setToolTip(text);
            if (column == 2 || column == 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(row, column, item);
        };
        put(0, qtText(card.name));
        if (card.kind == CardKind::Check) {
            put(1, kCheckCard);
            put(2, kPaid.arg(amountText(checkSpent)));
        } else if (bill) {
            put(1, dayQText(bill->due));
            put(2, amountText(bill->amount()));
            put(3, dayQText(bill->period.from) + QStringLiteral(" ~ ") + dayQText(bill->period.to));
            if (!bill->pendingForeign.empty()) {
                QStringList amounts;
                for (const PendingForeign& pending : bill->pendingForeign)
                    amounts << (pending.cancellation ? QStringLiteral("-") : QString()) + qtText(foreignAmountText(pending.foreign));
                put(5, kPending.arg(bill->pendingForeign.size()).arg(amounts.join(QStringLiteral(", "))));
            }
        } else {
            put(1, kNotSet);
        }
        if (instalmentCount > 0)
            put(4, kInstalmentsLeft.arg(instalmentCount).arg(amountText(instalmentsLeft)));
        if (progress) {
            auto* bar = new QProgressBar(m_table);
            bar->setRange(0, 1000);
            bar->setValue(static_cast<int>(std::min<std::int64_t>(1000, progress->spent * 1000 / progress->target)));
            bar->setFormat(kTargetText.arg(amountText(progress->spent), amountText(progress->target))
                               .arg(progress->daysLeft));
            m_table->setCellWidget(row, 6, bar);
        }
    }
    m_table->resizeColumnsToContents();
}

void CQuilletCardBillsView::ShowBillInList(int row)
{
    if (row < 0 || row >= static_cast<int>(m_rowBills.size()) || !m_rowBills[static_cast<std::size_t>(row)])
        return;
    const CardBill& bill = *m_rowBills[static_cast<std::size_t>(row)];
    CMainFrame& mainFrame = frame();
    mainFrame.CloseSubView();
    mainFrame.ListView()->ShowCardRange(bill.cardType, qDateOf(bill.period.from), qDateOf(bill.period.to));
}
