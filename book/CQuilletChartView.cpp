#include "book/CQuilletChartView.h"

#include "book/BookFonts.h"
#include "book/CMainFrame.h"
#include "book/CardColours.h"
#include "book/ChartColours.h"
#include "book/CategoryColours.h"
#include "book/CQuilletDoc.h"
#include "book/CQuilletView.h"
#include "book/DialogUnits.h"
#include "book/MenuTable.h"
#include "book/PhoneForm.h"
#include "book/PictureWidget.h"
#include "book/QtText.h"
#include "book/SpendingChartWidget.h"
#include "book/TitledList.h"
#include "platform/DebugTrace.h"
#include "platform/FixedText.h"
#include "store/ExpenseSearch.h"

#include <QDate>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

const QString kTitleWords = QStringLiteral("지출그래프");
const QString kAllCards = QStringLiteral("전체");
const QString kRangePattern = QStringLiteral("%1 ~ %2   %3");
const QString kAllCategories = QStringLiteral("분류 전체");
const QString kUncategorised = QStringLiteral("미분류");
const QString kSearched = QStringLiteral("   \"%1\"");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The chart and its legend fill the screen's width between the range line and the list's total
// line; the legend takes the lines its cards need and the chart the rest.
constexpr int kChartTop = 112;
constexpr int kLegendBottom = 606;
constexpr int kLegendMargin = 10;
// A hundred years of months draw in some 60 ms; the picker's earliest day (1752) would take minutes.
constexpr int kMaxMonths = 1200;

// A coloured square and the name of each card or category, wrapping between them only.
QString legendText(const std::vector<ChartStack>& stacks)
{
    QStringList entries;
    for (const ChartStack& stack : stacks) {
        entries << QStringLiteral("<span style=\"color:%1\">\u25A0</span>&nbsp;%2")
                       .arg(stack.colour.name(),
                            stack.name.toHtmlEscaped().replace(u' ', QStringLiteral("&nbsp;")));
    }
    return entries.join(QStringLiteral("&nbsp;&nbsp; "));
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
    m_titlePicture = addTitlePicture(*this);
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

void CQuilletChartView::OnInitialUpdate()
{
    m_byCategory = frame().ListView()->IsSummaryByCategory();
    LoadChart();
}

void CQuilletChartView::ShowByCategory(bool byCategory)
{
    m_byCategory = byCategory;
    LoadChart();
}

bool CQuilletChartView::OnCommand(int commandId)
{
    switch (commandId) {
    case kCommandChartRefresh:
        LoadChart();
        return true;
    case kCommandChartShowMonth:
        ShowMonthInList(m_chart->selectedMonth());
        return true;
    case kCommandChartByCard:
        ShowByCategory(false);
        return true;
    case kCommandChartByCategory:
        ShowByCategory(true);
        return true;
    default:
        return false;
    }
}

void CQuilletChartView::LoadChart()
{
    const CQuilletView* list = frame().ListView();
    m_query = list->CurrentQuery();
    copyText(m_query.fromDate,
             firstDayOfLastMonths(textOf(m_query.fromDate), textOf(m_query.toDate), kMaxMonths));
    ExpenseFilter filter = list->CurrentFilter();
    filter.fromDate = std::u16string(textOf(m_query.fromDate));
    const bool filtered = filter.category.has_value() || !filter.search.empty();

    const std::vector<ChartStack> stacks = m_byCategory ? CategoryStacks(filter) : CardStacks(filter, filtered);
    const int selected = m_chart->selectedMonth();
    m_chart->setStacks(m_months, stacks);
    m_lblLegend->setText(legendText(stacks));
    PlaceChartAndLegend(!stacks.empty());
    // A refresh keeps the picked month.
    m_chart->selectMonth(selected);

    m_nTotal = 0;
    for (const SpendingMonth& month : m_months)
        m_nTotal += month.total;
    QString filters = m_query.cardType < 0 ? kAllCards : document().cardName(m_query.cardType);
    if (filter.category)
        filters += QStringLiteral(" · ") + qtText(*filter.category);
    if (!filter.search.empty())
        filters += kSearched.arg(qtText(filter.search));
    m_lblRange->setText(kRangePattern.arg(qtText(textOf(m_query.fromDate)), qtText(textOf(m_query.toDate)), filters));
    update(CQuilletView::TotalRectIn(size()));
}

std::vector<ChartStack> CQuilletChartView::CardStacks(const ExpenseFilter& filter, bool filtered)
{
    std::vector<ExpenseSummaryRow> rows;
    auto keep = [&rows](const ExpenseSummaryRow& row) { rows.push_back(row); };
    // Without a category or a search the chart sums as the list's summary always has.
    if (filtered)
        document().SummaryByCard(filter, keep);
    else
        document().getExpenseSummaryList(m_query, keep);
    m_series = buildSpendingSeries(textOf(m_query.fromDate), textOf(m_query.toDate), rows);
    if (m_series.unplacedRows > 0)
        DebugTrace(u"chart: %d summary rows name no month of the range", m_series.unplacedRows);
    m_months = m_series.months;

    std::vector<ChartStack> stacks;
    const std::vector<QColor> colours = chartCardColours(m_series.cardTypes);
    for (std::size_t card = 0; card < m_series.cardTypes.size(); ++card) {
        const std::int32_t cardType = m_series.cardTypes[card];
        const QString name = document().cardName(cardType); // the user's cards too
        stacks.push_back({name.isEmpty() ? QString::number(cardType) : name, colours[card], m_series.amounts[card]});
    }
    return stacks;
}

std::vector<ChartStack> CQuilletChartView::CategoryStacks(const ExpenseFilter& filter)
{
    std::vector<CategorySummaryRow> rows;
    document().SummaryByCategory(filter, [&rows](const CategorySummaryRow& row) { rows.push_back(row); });
    std::vector<std::u16string> order;
    std::vector<std::optional<std::int64_t>> ids;
    for (const CategoryEntry& category : document().Categories().value_or(std::vector<CategoryEntry>{})) {
        order.push_back(category.name);
        ids.emplace_back(category.id);
    }
    order.emplace_back(utf16Of(kUncategorised));
    ids.emplace_back(std::nullopt);
    const CategorySpendingSeries series =
        buildCategorySpendingSeries(textOf(m_query.fromDate), textOf(m_query.toDate), order, rows);
    if (series.unplacedRows > 0)
        DebugTrace(u"chart: %d summary rows name no month of the range", series.unplacedRows);
    m_series = SpendingSeries{};
    m_months = series.months;

    std::vector<ChartStack> stacks;
    for (std::size_t category = 0; category < series.categories.size(); ++category) {
        const std::u16string& name = series.categories[category];
        const auto place = std::find(order.begin(), order.end(), name);
        const std::optional<std::int64_t> id =
            place == order.end() ? std::optional<std::int64_t>(-1) : ids[std::size_t(place - order.begin())];
        stacks.push_back({qtText(name), categoryColour(id), series.amounts[category]});
    }
    return stacks;
}

void CQuilletChartView::PlaceChartAndLegend(bool withLegend)
{
    m_withLegend = withLegend;
    // The chart takes what a larger window gives; the legend stays above the total.
    const QSize extra = size() - kPhoneFormSize;
    const int formWidth = kPhoneFormSize.width() + extra.width();
    const int legendBottom = kLegendBottom + extra.height();
    const int width = formWidth - 2 * kLegendMargin;
    const int height = withLegend ? m_lblLegend->heightForWidth(width) : 0;
    m_lblLegend->setGeometry(kLegendMargin, legendBottom - height, width, height);
    m_lblLegend->setVisible(height > 0);
    m_chart->setGeometry(0, kChartTop, formWidth, std::max(0, legendBottom - height - kChartTop));
}

void CQuilletChartView::resizeEvent(QResizeEvent* event)
{
    CTaskView::resizeEvent(event);
    PlaceChartAndLegend(m_withLegend);
}

void CQuilletChartView::ShowMonthInList(int index)
{
    if (index < 0 || index >= static_cast<int>(m_months.size()))
        return;
    const SpendingMonth& month = m_months[static_cast<std::size_t>(index)];
    const QDate first = QDate::fromString(qtText(month.firstDay), kDateFormat);
    const QDate last = QDate::fromString(qtText(month.lastDay), kDateFormat);
    frame().ShowChartMonth(first, last);
}

QString CQuilletChartView::TotalText() const { return CQuilletView::TotalTextOf(m_nTotal); }

void CQuilletChartView::paintEvent(QPaintEvent* event)
{
    CTaskView::paintEvent(event);
    QPainter painter(this);
    painter.setFont(totalFont());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(CQuilletView::TotalRectIn(size()),
                     Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, TotalText());
}
