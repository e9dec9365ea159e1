#pragma once
// The main view: the expenses of a date range, for all cards or one, all categories or one, and
// those whose shop, memo or message holds the searched text; one row per expense (detail mode)
// or per card or category and month (summary mode), with the total of what is listed below the
// list.

#include "book/CommandTarget.h"
#include "book/ExpenseListModel.h"
#include "store/CategoryRecords.h"
#include "store/StoreRecords.h"

#include <QRect>
#include <QWidget>
#include <cstdint>
#include <map>
#include <optional>

#include <QDate>

class CQuilletDoc;
class PictureWidget;
class QCheckBox;
class QComboBox;
class QDate;
class QDateEdit;
class QLineEdit;
class QLabel;
class QTableView;
class QTimer;

class CQuilletView : public QWidget, public CommandTarget {
    Q_OBJECT
public:
    // Where the total line is drawn, in pixels of the 480-pixel screen.
    static constexpr QRect kTotalRect{40, 620, 430, 80};
    // The same place on a form of another size: under the list, ending at the form's right edge.
    static QRect TotalRectIn(const QSize& formSize);

    explicit CQuilletView(CQuilletDoc& document, QWidget* parent = nullptr);

    // Once, at start-up: controls to their defaults (summary mode, this year, all cards), then the
    // first query.
    void OnInitialUpdate();

    // Re-runs the query the controls describe and rebuilds the list and the total.
    void RefreshList();
    // The query the controls describe: their date range and card filter.
    ExpenseQuery CurrentQuery() const;
    // The same with the category filter and the search text.
    ExpenseFilter CurrentFilter() const;
    // Whether the summary groups by category ("분류별") rather than by card.
    bool IsSummaryByCategory() const;
    // The category filter's text: "분류 전체", a category or 미분류.
    QString CategoryFilterText() const;
    // One row per expense of the range, for the card filter as it is (a month picked in the chart).
    void ShowDetailRange(const QDate& fromDate, const QDate& toDate);
    // One row per expense of one card in the range, every category, no search (a card's bill).
    void ShowCardRange(int cardType, const QDate& fromDate, const QDate& toDate);
    // A month picked in the chart, as a view of its own: the range and mode the user had are kept
    // and come back with EndChartMonth.
    void ShowChartMonth(const QDate& fromDate, const QDate& toDate);
    void EndChartMonth();
    bool IsShowingChartMonth() const { return m_beforeChartMonth.has_value(); }
    // How often the list looks whether another program changed data.db.
    static constexpr int kFollowIntervalMs = 1000;
    // The id of the selected expense; -1 without a selection, in summary mode (its rows name no
    // expense) or when the last detail query listed nothing.
    std::int32_t GetSelectedExpenseId() const;
    // Selects the first row of that id and scrolls it into view; does nothing when none matches.
    void SelectExpenseById(std::int32_t id);

    // The mode of the rows now listed.
    bool IsSummary() const { return m_bSummary; }
    std::int64_t Total() const { return m_nTotal; }
    // "합계 : %s 원" with the total.
    QString TotalText() const;
    // The total line of any view that totals expenses: "합계 : %s 원".
    static QString TotalTextOf(std::int64_t total);

    const ExpenseListModel& ListModel() const { return m_listModel; }

    // Reads how many texts wait in "미인식 문자" and shows "미인식 N건" in the title line while
    // there are any (a click opens them); hidden when none wait or the count failed.
    void UpdateUnrecognisedCount();

    bool OnCommand(int commandId) override;

signals:
    // A row was double-clicked: the frame's "상세보기" path.
    void commandRequested(int commandId);
    // Something the user should read and acknowledge (a date typed that no calendar has).
    void noticeRequested(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Enter on a row of the list opens it as a double-click does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ConfigureListAppearance();
    void RebuildColumns(bool summary, bool byCategory);
    // The category filter's items from data.db's list, keeping the category picked when it is
    // still there.
    void RefillCategoryFilter();
    // The card filter's items: its 2010 choices, then the cards the user added for taught layouts
    // (one taught while the book runs joins at the next refresh), keeping the card picked.
    void RefillCardFilter(const std::map<std::int32_t, QString>& userCards);
    void ShowEmptyResultRow();
    void ApplyColumnWidths();
    // The column that takes a wider list's extra width: the shop's in detail mode, the name's in
    // the summary.
    int StretchColumn() const;
    // While the list shows: re-runs the query when another program changed data.db, keeping the
    // selected expense and the scroll position.
    void FollowDataDb();

    CQuilletDoc& m_document;
    ExpenseListModel m_listModel;

    PictureWidget* m_titlePicture = nullptr;       // 1033
    QCheckBox* m_summaryCheck = nullptr;           // 1006
    QComboBox* m_summaryBy = nullptr;
    QDateEdit* m_fromDate = nullptr;               // 1009
    QDateEdit* m_toDate = nullptr;                 // 1010
    QComboBox* m_cardFilter = nullptr;             // 1011
    QComboBox* m_categoryFilter = nullptr;
    QLineEdit* m_search = nullptr;
    QTimer* m_searchPause = nullptr;
    PictureWidget* m_columnTitlePicture = nullptr; // 1034
    QTableView* m_list = nullptr;                  // 1001
    QLabel* m_unrecognisedCount = nullptr;
    class FormGrowth* m_growth = nullptr;

    bool m_bSummary = true;
    // 64 bits: a year's spending beyond 2,147,483,647 won still totals correctly.
    std::int64_t m_nTotal = 0;
    int m_nListState = 0;
    QTimer* m_followTimer = nullptr;
    struct ListChoice {
        QDate fromDate;
        QDate toDate;
        bool summary;
    };
    std::optional<ListChoice> m_beforeChartMonth;
    std::int64_t m_listedVersion = -1; // data.db's version when the rows were read
};
