#include "book/CQuilletChartView.h"

#include "book/BookFonts.h"
#include "book/CMainFrame.h"
#include "book/CardColours.h"
#include "book/CQuilletDoc.h"
#include "book/CQuilletView.h"
#include "book/DialogUnits.h"
#include "book/MenuTable.h"
#include "book/PhoneForm.h"
#include "book/PictureWidget.h"
#include "book/QtText.h"
#include "book/SpendingChartWidget.h"
#include "platform/DebugTrace.h"
#include "platform/FixedText.h"

#include <QDate>
#include <QLabel>
#include <QPainter>

#include <vector>

namespace {

const QString kTitleWords = QStringLiteral("지출그래프");
const QString kAllCards = QStringLiteral("전체");
const QString kRangePattern = QStringLiteral("%1 ~ %2   %3");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The chart and its legend fill the screen's width between the range line and the list's total
// line; the legend takes the lines its cards need and the chart the rest.
constexpr int kChartTop = 112;
constexpr int kLegendBottom = 606;
constexpr int kLegendMargin = 10;
// A hundred years of months draw in some 60 ms; the picker's earliest day (1752) would take minutes.
constexpr int kMaxMonths = 1200;

// A coloured square and the name of each card, wrapping between cards only.
QString legendText(const SpendingSeries& series, const QStringList& names)
{
    QStringList entries;
    for (std::size_t card = 0; card < series.cardTypes.size(); ++card) {
        entries << QStringLiteral("<span style=\"color:%1\">\u25A0</span>&nbsp;%2")
                       .arg(cardColour(series.cardTypes[card]).name(),
                            names.value(qsizetype(card)).toHtmlEscaped().replace(u' ', QStringLiteral("&nbsp;")));
    }
    return entries.join(QStringLiteral("&nbsp;&nbsp; "));
}

std::vector<ExpenseSummaryRow> summaryRowsOf(CQuilletDoc& document, const ExpenseQuery& query)
{
    std::vector<ExpenseSummaryRow> rows;
    document.getExpenseSummaryList(query, [&rows](const ExpenseSummaryRow& row) { rows.push_back(row); });
    return rows;
}

} // namespace

CQuilletChartView::CQuilletChartView(CQuilletDoc& document, CMainFrame& frame, QWidget* parent)
    : CTaskView(document, frame, parent)
{
    setObjectName(QStringLiteral("chartView"));
    CreateControls();
}

void CQuilletChartView::CreateControls()
{
    m_titlePicture = new PictureWidget(this);
    m_titlePicture->setObjectName(QStringLiteral("titlePicture"));
    m_titlePicture->move(dialogPoint(7, 7));
    m_titlePicture->setPicture(taskTitlePicture(kTitleWords));

    m_lblRange = new QLabel(this);
    m_lblRange->setObjectName(QStringLiteral("chartRange"));
    m_lblRange->setGeometry(dialogRect(7, 22, 127, 9));
    m_lblRange->setFont(listFont());

    m_chart = new SpendingChartWidget(this);
    m_chart->setGeometry(0, kChartTop, kPhoneFormSize.width(), kLegendBottom - kChartTop);

    m_lblLegend = new QLabel(this);
    m_lblLegend->setObjectName(QStringLiteral("chartLegend"));
    m_lblLegend->setFont(listFont());
    m_lblLegend->setTextFormat(Qt::RichText);
    m_lblLegend->setWordWrap(true);
    // The arrow keys and Enter reach the chart as soon as the view is shown.
    setFocusProxy(m_chart);
    connect(m_chart, &SpendingChartWidget::monthActivated, this, &CQuilletChartView::ShowMonthInList);
}

void CQuilletChartView::OnInitialUpdate() { LoadChart(); }

bool CQuilletChartView::OnCommand(int commandId)
{
    switch (commandId) {
    case kCommandChartRefresh:
        LoadChart();
        return true;
    case kCommandChartShowMonth:
        ShowMonthInList(m_chart->selectedMonth());
        return true;
    default:
        return false;
    }
}

void CQuilletChartView::LoadChart()
{
    m_query = frame().ListView()->CurrentQuery();
    copyText(m_query.fromDate,
             firstDayOfLastMonths(textOf(m_query.fromDate), textOf(m_query.toDate), kMaxMonths));
    const std::vector<ExpenseSummaryRow> rows = summaryRowsOf(document(), m_query);
    m_series = buildSpendingSeries(textOf(m_query.fromDate), textOf(m_query.toDate), rows);
    if (m_series.unplacedRows > 0)
        DebugTrace(u"chart: %d summary rows name no month of the range", m_series.unplacedRows);

    QStringList names;
    for (const std::int32_t cardType : m_series.cardTypes) {
        const QString name = CQuilletDoc::GetCardTypeName(cardType);
        names << (name.isEmpty() ? QString::number(cardType) : name);
    }
    const int selected = m_chart->selectedMonth();
    m_chart->setSeries(m_series, names);
    m_lblLegend->setText(legendText(m_series, names));
    PlaceChartAndLegend();
    // A refresh keeps the picked month.
    m_chart->selectMonth(selected);

    m_nTotal = 0;
    for (const SpendingMonth& month : m_series.months)
        m_nTotal += month.total;
    const QString cards = m_query.cardType < 0 ? kAllCards : CQuilletDoc::GetCardTypeName(m_query.cardType);
    m_lblRange->setText(kRangePattern.arg(qtText(textOf(m_query.fromDate)), qtText(textOf(m_query.toDate)), cards));
    update(CQuilletView::kTotalRect);
}

void CQuilletChartView::PlaceChartAndLegend()
{
    const int width = kPhoneFormSize.width() - 2 * kLegendMargin;
    const int height = m_series.cardTypes.empty() ? 0 : m_lblLegend->heightForWidth(width);
    m_lblLegend->setGeometry(kLegendMargin, kLegendBottom - height, width, height);
    m_lblLegend->setVisible(height > 0);
    m_chart->setGeometry(0, kChartTop, kPhoneFormSize.width(), kLegendBottom - height - kChartTop);
}

void CQuilletChartView::ShowMonthInList(int index)
{
    if (index < 0 || index >= static_cast<int>(m_series.months.size()))
        return;
    const SpendingMonth& month = m_series.months[static_cast<std::size_t>(index)];
    const QDate first = QDate::fromString(qtText(month.firstDay), kDateFormat);
    const QDate last = QDate::fromString(qtText(month.lastDay), kDateFormat);
    CMainFrame& mainFrame = frame();
    mainFrame.CloseSubView();
    mainFrame.ListView()->ShowDetailRange(first, last);
}

QString CQuilletChartView::TotalText() const { return CQuilletView::TotalTextOf(m_nTotal); }

void CQuilletChartView::paintEvent(QPaintEvent* event)
{
    CTaskView::paintEvent(event);
    QPainter painter(this);
    painter.setFont(totalFont());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(CQuilletView::kTotalRect,
                     Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, TotalText());
}
