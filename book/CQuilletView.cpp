#include "book/CQuilletView.h"

#include "book/BookClock.h"
#include "book/BookFonts.h"
#include "book/CQuilletDoc.h"
#include "book/DateField.h"
#include "book/AmountInput.h"
#include "book/DialogUnits.h"
#include "book/FormGrowth.h"
#include "book/ListRowRoutines.h"
#include "book/MenuTable.h"
#include "book/PhoneForm.h"
#include "book/PhoneListStyle.h"
#include "book/PictureWidget.h"
#include "book/QtText.h"
#include "book/TitledList.h"
#include "platform/FixedText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>

namespace {

const QString kSummaryCheckText = QStringLiteral("요약조회");
const QString kDateLabel = QStringLiteral("날  짜");
const QString kRangeLabel = QStringLiteral("~");
const QString kCardLabel = QStringLiteral("구  분");
const QString kAllCards = QStringLiteral("전체");
const QString kEmptyResult = QStringLiteral("조회결과가 없습니다.");
const QString kTotalPattern = QStringLiteral("합계 : %1 원");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kSummaryByCard = QStringLiteral("카드별");
const QString kSummaryByCategory = QStringLiteral("분류별");
const QString kAllCategories = QStringLiteral("분류 전체");
const QString kUncategorised = QStringLiteral("미분류");
const QString kSearchLabel = QStringLiteral("검  색");
const QString kSearchHint = QStringLiteral("가맹점, 메모, 문자 내용");
// The list follows the search box once typing pauses, as well as on Enter.
constexpr int kSearchPauseMs = 300;
const QString kUnrecognisedCount = QStringLiteral("미인식 %1건");
const QColor kUnrecognisedColour(200, 60, 0);
constexpr int kUnrecognisedCountLetter = 18;

// The card filter offers all cards and the two cards the book was made for (table rows 4, 14).
constexpr int kFilterCardTypes[] = {4, 14};


const std::vector<ListColumn>& detailColumns()
{
    static const std::vector<ListColumn> columns{
        {QStringLiteral("Date"), Qt::AlignHCenter, 70},
        {QStringLiteral("CardType"), Qt::AlignHCenter, 85},
        {QStringLiteral("StoreName "), Qt::AlignLeft, 105},
        {QStringLiteral("Amount "), Qt::AlignRight, 95},
        {QStringLiteral("ID "), Qt::AlignHCenter, 0},
        {QStringLiteral("Category "), Qt::AlignHCenter, 100},
    };
    return columns;
}

const std::vector<ListColumn>& summaryColumns()
{
    static const std::vector<ListColumn> columns{
        {QStringLiteral("Card Type "), Qt::AlignHCenter, 100},
        {QStringLiteral("Bill "), Qt::AlignRight, 160},
        {QStringLiteral("Count "), Qt::AlignRight, 80},
        {QStringLiteral("Amount "), Qt::AlignRight, 120},
    };
    return columns;
}

const std::vector<ListColumn>& emptyResultColumns()
{
    static const std::vector<ListColumn> columns{
        {QString(), Qt::AlignHCenter, 0},
        {QString(), Qt::AlignHCenter, 450},
    };
    return columns;
}

constexpr int kIdColumn = 4;

std::u16string_view dayText(const QDate& date, QString& storage)
{
    storage = date.toString(kDateFormat);
    return utf16Of(storage);
}

QLabel* addLabel(QWidget* parent, const QString& text, const QRect& rect)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

DateField* addDatePicker(QWidget* parent, const QString& name, const QRect& rect)
{
    auto* picker = new DateField(parent);
    picker->setObjectName(name);
    picker->setGeometry(rect);
    picker->setDisplayFormat(kDateFormat);
    picker->setCalendarPopup(true);
    return picker;
}

} // namespace

CQuilletView::CQuilletView(CQuilletDoc& document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_listModel(this)
{
    setObjectName(QStringLiteral("listView"));
    preparePhoneForm(*this);
    CreateControls();
}

void CQuilletView::CreateControls()
{
    m_titlePicture = addTitlePicture(*this);

    // In the title line, over the title's caption (the summary's check box and its choice take the
    // rest of the line): the texts that wait for the user, while any do.
    m_unrecognisedCount = new QLabel(this);
    m_unrecognisedCount->setObjectName(QStringLiteral("unrecognisedCount"));
    m_unrecognisedCount->setGeometry(dialogRect(37, 7, 25, 11));
    m_unrecognisedCount->setAlignment(Qt::AlignCenter);
    m_unrecognisedCount->setAutoFillBackground(true);
    QFont countFont = tahomaFont(kUnrecognisedCountLetter);
    countFont.setBold(true);
    m_unrecognisedCount->setFont(countFont);
    QPalette countPalette = m_unrecognisedCount->palette();
    countPalette.setColor(QPalette::WindowText, kUnrecognisedColour);
    m_unrecognisedCount->setPalette(countPalette);
    m_unrecognisedCount->setCursor(Qt::PointingHandCursor);
    m_unrecognisedCount->hide();
    m_unrecognisedCount->installEventFilter(this);

    m_summaryCheck = new QCheckBox(kSummaryCheckText, this);
    m_summaryCheck->setObjectName(QStringLiteral("summaryCheck"));
    m_summaryCheck->setGeometry(dialogRect(63, 7, 33, 9));
    m_summaryBy = new QComboBox(this);
    m_summaryBy->setObjectName(QStringLiteral("summaryBy"));
    m_summaryBy->addItems({kSummaryByCard, kSummaryByCategory});
    m_summaryBy->setGeometry(dialogRect(97, 5, 38, 13));

    addLabel(this, kDateLabel, dialogRect(7, 27, 20, 8));
    m_fromDate = addDatePicker(this, QStringLiteral("fromDate"), dialogRect(28, 23, 47, 14));
    addLabel(this, kRangeLabel, dialogRect(77, 27, 10, 8));
    m_toDate = addDatePicker(this, QStringLiteral("toDate"), dialogRect(87, 23, 47, 14));

    addLabel(this, kCardLabel, dialogRect(7, 43, 20, 8));
    m_cardFilter = new QComboBox(this);
    m_cardFilter->setObjectName(QStringLiteral("cardFilter"));
    m_cardFilter->setEditable(false);
    // The template's 109 units are the dropped-down height; closed it is as tall as the pickers.
    m_cardFilter->setGeometry(dialogRect(28, 41, 53, 14));
    m_categoryFilter = new QComboBox(this);
    m_categoryFilter->setObjectName(QStringLiteral("categoryFilter"));
    m_categoryFilter->setEditable(false);
    m_categoryFilter->setGeometry(dialogRect(83, 41, 52, 14));

    addLabel(this, kSearchLabel, dialogRect(7, 61, 20, 8));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("searchEdit"));
    m_search->setPlaceholderText(kSearchHint);
    m_search->setClearButtonEnabled(true);
    m_search->setGeometry(dialogRect(28, 57, 107, 14));
    m_searchPause = new QTimer(this);
    m_searchPause->setSingleShot(true);
    m_searchPause->setInterval(kSearchPauseMs);

    // The search row takes its height from the list, which still ends above the total.
    m_columnTitlePicture = new PictureWidget(this);
    m_columnTitlePicture->setObjectName(QStringLiteral("columnTitlePicture"));
    m_columnTitlePicture->move(dialogPoint(0, 74));

    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("expenseList"));
    m_list->setGeometry(dialogRect(0, 84, 137, 86));
    m_list->setModel(&m_listModel);
    ConfigureListAppearance();

    // Every change of what the list is asked for re-runs the query: a total that does not belong
    // to the range shown is a wrong answer. A date being typed is followed once typing pauses.
    connect(m_summaryCheck, &QCheckBox::clicked, this, [this] { RefreshList(); });
    connect(m_cardFilter, &QComboBox::activated, this, [this] { RefreshList(); });
    connect(m_categoryFilter, &QComboBox::activated, this, [this] { RefreshList(); });
    connect(m_summaryBy, &QComboBox::activated, this, [this] { RefreshList(); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        m_searchPause->stop();
        RefreshList();
    });
    connect(m_search, &QLineEdit::textChanged, m_searchPause, qOverload<>(&QTimer::start));
    connect(m_searchPause, &QTimer::timeout, this, [this] { RefreshList(); });
    for (QDateEdit* picker : {m_fromDate, m_toDate}) {
        // A day the month does not have is refused with a word; the range keeps what it showed.
        connect(static_cast<DateField*>(picker), &DateField::impossibleDateTyped, this, [this, picker](const QString& typed) {
            emit noticeRequested(impossibleDateKeptText(QString(kDateLabel).remove(u' '), typed, picker->text()));
        });
        connect(picker, &QDateEdit::dateChanged, m_searchPause, qOverload<>(&QTimer::start));
        connect(picker, &QDateEdit::editingFinished, this, [this] {
            if (m_searchPause->isActive())
                RefreshList();
        });
    }
    connect(m_list, &QTableView::doubleClicked, this,
            [this] { emit commandRequested(kCommandOpenDetail); });
    m_list->installEventFilter(this);

    // A wider window widens the search, the column titles and the list; a taller one gives the
    // list more rows. The total stays under the list.
    m_growth = new FormGrowth(*this);
    m_growth->widen(m_search);
    m_growth->widen(m_columnTitlePicture);
    m_growth->fill(m_list);
    m_growth->onGrowth([this](QSize) {
        if (m_listModel.columnCount() > 0)
            ApplyColumnWidths();
        update();
    });
}

void CQuilletView::ConfigureListAppearance()
{
    m_list->setFont(listFont());
    applyPhoneListStyle(*m_list);
}

void CQuilletView::OnInitialUpdate()
{
    m_nTotal = 0;

    m_summaryCheck->setChecked(true);

    const int year = bookNow().date().year();
    {
        const QSignalBlocker fromBlocked(m_fromDate);
        const QSignalBlocker toBlocked(m_toDate);
        m_fromDate->setDate(QDate(year, 1, 1));
        m_toDate->setDate(QDate(year, 12, 31));
    }

    m_cardFilter->clear();
    RefillCardFilter(m_document.userCardNames());
    m_cardFilter->setCurrentIndex(0);
    m_summaryBy->setCurrentIndex(0);
    m_search->clear();
    m_searchPause->stop();

    // The first query builds the columns of the mode as well.
    RefreshList();
    m_titlePicture->setPicture(listTitlePicture());

    // The watcher, an import or another book may store or change an expense at any time.
    m_followTimer = new QTimer(this);
    m_followTimer->setInterval(kFollowIntervalMs);
    connect(m_followTimer, &QTimer::timeout, this, &CQuilletView::FollowDataDb);
    m_followTimer->start();
}

void CQuilletView::RefreshList()
{
    // Whatever waited for a pause is answered now.
    m_searchPause->stop();
    const bool summary = m_summaryCheck->isChecked();
    const bool byCategory = IsSummaryByCategory();
    m_nTotal = 0;
    m_listedVersion = m_document.DataVersion();
    RefillCategoryFilter();
    // Cards added for taught layouts are named from data.db, once per query.
    const UserCardNames userCards = m_document.userCardNames();
    RefillCardFilter(userCards);

    // One model reset for the whole rebuild keeps a query of thousands of rows fast.
    m_listModel.beginRebuild();
    RebuildColumns(summary, byCategory);

    const ExpenseQuery query = CurrentQuery();
    const ExpenseFilter filter = CurrentFilter();
    const bool filtered = filter.category.has_value() || !filter.search.empty();

    if (summary) {
        m_bSummary = true;
        if (byCategory)
            m_document.SummaryByCategory(filter, categorySummaryRowRoutine(m_listModel, m_nTotal));
        else if (filtered)
            m_document.SummaryByCard(filter, summaryRowRoutine(m_listModel, m_nTotal, userCards));
        else
            m_document.getExpenseSummaryList(query, summaryRowRoutine(m_listModel, m_nTotal, userCards));
    } else {
        m_bSummary = false;
        m_document.ListExpenses(filter, listedRowRoutine(m_listModel, m_nTotal, bookNow().date(), userCards));
        m_nListState = m_listModel.rowCount() > 0 ? 0 : -1;
    }
    const bool empty = m_listModel.rowCount() == 0;
    if (empty)
        ShowEmptyResultRow();
    m_listModel.endRebuild();

    ApplyColumnWidths();
    m_list->scrollToTop();
    m_list->clearSelection();
    if (!summary && !empty) {
        // Row 0 selected, without moving the keyboard focus mark onto it.
        m_list->selectionModel()->select(m_listModel.index(0, 0),
                                         QItemSelectionModel::ClearAndSelect
                                             | QItemSelectionModel::Rows);
    }
    update(TotalRectIn(size()));
    UpdateUnrecognisedCount();
}

void CQuilletView::UpdateUnrecognisedCount()
{
    const std::optional<int> count = m_document.unrecognisedCount();
    const bool shown = count && *count > 0;
    if (shown) {
        // A count of many digits takes a smaller letter rather than spilling onto the check box.
        const QString text = kUnrecognisedCount.arg(*count);
        QFont font = m_unrecognisedCount->font();
        for (int size = kUnrecognisedCountLetter; size > kUnrecognisedCountLetter / 2; --size) {
            font.setPixelSize(size);
            if (QFontMetrics(font).horizontalAdvance(text) <= m_unrecognisedCount->width())
                break;
        }
        m_unrecognisedCount->setFont(font);
        m_unrecognisedCount->setText(text);
    }
    m_unrecognisedCount->setVisible(shown);
}

ExpenseQuery CQuilletView::CurrentQuery() const
{
    ExpenseQuery query{};
    QString fromText, toText;
    copyText(query.fromDate, dayText(m_fromDate->date(), fromText));
    copyText(query.toDate, dayText(m_toDate->date(), toText));
    const QVariant cardType = m_cardFilter->currentData();
    query.cardType = cardType.isValid() ? cardType.toInt() : -1;
    return query;
}

ExpenseFilter CQuilletView::CurrentFilter() const
{
    ExpenseFilter filter;
    const ExpenseQuery query = CurrentQuery();
    filter.fromDate = std::u16string(textOf(query.fromDate));
    filter.toDate = std::u16string(textOf(query.toDate));
    filter.cardType = query.cardType;
    if (m_categoryFilter->currentIndex() > 0)
        filter.category = std::u16string(utf16Of(m_categoryFilter->currentText()));
    filter.search = std::u16string(utf16Of(m_search->text().trimmed()));
    return filter;
}

bool CQuilletView::IsSummaryByCategory() const { return m_summaryBy->currentIndex() == 1; }

QString CQuilletView::CategoryFilterText() const { return m_categoryFilter->currentText(); }

void CQuilletView::RefillCategoryFilter()
{
    QStringList items{kAllCategories};
    if (const std::optional<std::vector<CategoryEntry>> categories = m_document.Categories()) {
        for (const CategoryEntry& category : *categories)
            items << qtText(category.name);
    }
    items << kUncategorised;
    QStringList shown;
    for (int i = 0; i < m_categoryFilter->count(); ++i)
        shown << m_categoryFilter->itemText(i);
    if (shown == items)
        return;
    const QString picked = m_categoryFilter->currentText();
    m_categoryFilter->clear();
    m_categoryFilter->addItems(items);
    m_categoryFilter->setCurrentIndex(std::max(0, int(items.indexOf(picked))));
}

void CQuilletView::RefillCardFilter(const std::map<std::int32_t, QString>& userCards)
{
    // Each choice carries its card's index.
    std::vector<std::pair<int, QString>> items{{-1, kAllCards}};
    for (const int cardType : kFilterCardTypes)
        items.emplace_back(cardType, CQuilletDoc::GetCardTypeName(cardType));
    for (const auto& [cardType, name] : userCards)
        items.emplace_back(cardType, name);
    std::vector<std::pair<int, QString>> shown;
    for (int i = 0; i < m_cardFilter->count(); ++i)
        shown.emplace_back(m_cardFilter->itemData(i).toInt(), m_cardFilter->itemText(i));
    if (shown == items)
        return;
    const QVariant picked = m_cardFilter->currentData();
    m_cardFilter->clear();
    for (const auto& [cardType, name] : items)
        m_cardFilter->addItem(name, cardType);
    m_cardFilter->setCurrentIndex(picked.isValid() ? std::max(0, m_cardFilter->findData(picked)) : 0);
}

void CQuilletView::ShowDetailRange(const QDate& fromDate, const QDate& toDate)
{
    const QSignalBlocker fromBlocked(m_fromDate);
    const QSignalBlocker toBlocked(m_toDate);
    m_fromDate->setDate(fromDate);
    m_toDate->setDate(toDate);
    m_summaryCheck->setChecked(false);
    RefreshList();
}

void CQuilletView::ShowCardRange(int cardType, const QDate& fromDate, const QDate& toDate)
{
    m_cardFilter->setCurrentIndex(std::max(0, m_cardFilter->findData(cardType)));
    m_categoryFilter->setCurrentIndex(0);
    {
        const QSignalBlocker searchBlocked(m_search);
        m_search->clear();
    }
    m_searchPause->stop();
    ShowDetailRange(fromDate, toDate);
}

void CQuilletView::ShowChartMonth(const QDate& fromDate, const QDate& toDate)
{
    if (!m_beforeChartMonth)
        m_beforeChartMonth = ListChoice{m_fromDate->date(), m_toDate->date(), m_summaryCheck->isChecked()};
    ShowDetailRange(fromDate, toDate);
}

void CQuilletView::EndChartMonth()
{
    if (!m_beforeChartMonth)
        return;
    const ListChoice before = *std::exchange(m_beforeChartMonth, std::nullopt);
    {
        const QSignalBlocker fromBlocked(m_fromDate);
        const QSignalBlocker toBlocked(m_toDate);
        m_fromDate->setDate(before.fromDate);
        m_toDate->setDate(before.toDate);
    }
    m_summaryCheck->setChecked(before.summary);
    RefreshList();
}

void CQuilletView::RebuildColumns(bool summary, bool byCategory)
{
    m_listModel.deleteAllRows();
    m_listModel.deleteAllColumns();
    m_columnTitlePicture->setPicture(!summary     ? detailColumnTitlesPicture()
                                     : byCategory ? categorySummaryColumnTitlesPicture()
                                                  : summaryColumnTitlesPicture());
    for (const ListColumn& column : summary ? summaryColumns() : detailColumns())
        m_listModel.addColumn(column);
}

void CQuilletView::ShowEmptyResultRow()
{
    m_listModel.deleteAllRows();
    m_listModel.deleteAllColumns();
    for (const ListColumn& column : emptyResultColumns())
        m_listModel.addColumn(column);
    m_listModel.appendRow({QString(), kEmptyResult});
}

int CQuilletView::StretchColumn() const
{
    if (m_listModel.columnCount() == static_cast<int>(emptyResultColumns().size()))
        return 1;
    return m_bSummary ? 0 : 2;
}

void CQuilletView::ApplyColumnWidths()
{
    const std::vector<ListColumn>& columns = m_listModel.columns();
    const int extra = m_growth ? std::max(0, m_growth->Extra().width()) : 0;
    const int stretch = StretchColumn();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        int width = columns[static_cast<std::size_t>(i)].width;
        if (width > 0 && i == stretch)
            width += extra;
        m_list->setColumnHidden(i, width == 0);
        if (width > 0)
            m_list->setColumnWidth(i, width);
    }
}

std::int32_t CQuilletView::GetSelectedExpenseId() const
{
    if (m_nListState < 0)
        return m_nListState;
    const QModelIndexList selected = m_list->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return -1;
    int firstRow = selected.front().row();
    for (const QModelIndex& index : selected)
        firstRow = std::min(firstRow, index.row());
    // Rows without an id column (summary, empty result) have no expense to name.
    if (m_listModel.columnCount() <= kIdColumn)
        return -1;
    return m_listModel.text(firstRow, kIdColumn).toInt();
}

void CQuilletView::SelectExpenseById(std::int32_t id)
{
    if (m_listModel.columnCount() <= kIdColumn)
        return;
    for (int row = 0; row < m_listModel.rowCount(); ++row) {
        bool isNumber = false;
        if (m_listModel.text(row, kIdColumn).toInt(&isNumber) != id || !isNumber)
            continue;
        const QModelIndex index = m_listModel.index(row, 0);
        m_list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect
                                                    | QItemSelectionModel::Rows);
        // A row that already shows in part counts as visible and does not move the list.
        if (!m_list->viewport()->rect().intersects(m_list->visualRect(index)))
            m_list->scrollTo(index, QAbstractItemView::EnsureVisible);
        return;
    }
}

void CQuilletView::FollowDataDb()
{
    // Hidden behind an entry or a correction, the list waits: it is brought up to date once it
    // shows again.
    if (!isVisible() || m_document.DataVersion() == m_listedVersion)
        return;
    const std::int32_t selectedId = GetSelectedExpenseId();
    const int scrolled = m_list->verticalScrollBar()->value();
    RefreshList();
    m_list->verticalScrollBar()->setValue(scrolled);
    SelectExpenseById(selectedId);
}

QString CQuilletView::TotalText() const { return TotalTextOf(m_nTotal); }

QRect CQuilletView::TotalRectIn(const QSize& formSize)
{
    const QSize extra = formSize - kPhoneFormSize;
    return kTotalRect.adjusted(0, extra.height(), extra.width(), extra.height());
}

QString CQuilletView::TotalTextOf(std::int64_t total)
{
    QString amount;
    CQuilletDoc::FormatAmount(total, amount);
    return kTotalPattern.arg(amount);
}

bool CQuilletView::OnCommand(int)
{
    // The list's menu commands all belong to the frame.
    return false;
}

bool CQuilletView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_unrecognisedCount && event->type() == QEvent::MouseButtonRelease) {
        emit commandRequested(kCommandOpenUnrecognised);
        return true;
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit commandRequested(kCommandOpenDetail);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CQuilletView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QString total = TotalText();
    // A total of many digits gets a smaller font instead of pushing "합계" out of its place.
    const QRect totalRect = TotalRectIn(size());
    painter.setFont(fontFittingWidth(totalFont(), total, totalRect.width()));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(totalRect, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, total);
}
