#pragma once
// The rows of the expense list as texts per column, like the phone's report-style list: the view
// deletes rows and columns, adds columns with a heading, alignment and width, and appends rows.
// A rebuild is bracketed by beginRebuild/endRebuild so that a query of thousands of rows reaches
// the table view as one model reset instead of one signal per row.

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct ListColumn {
    QString heading;
    Qt::Alignment alignment;
    int width; // pixels; 0 hides the column
};

class ExpenseListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kMaxColumns = 6;
    using Row = std::array<QString, kMaxColumns>;
    // A number a row keeps as a number until its cell is shown: a year's list has tens of
    // thousands of rows, and only the few on screen are ever read as text.
    struct NumberCell {
        int column = -1;   // -1: none
        std::int64_t value = 0;
        bool grouped = false; // "12,500" rather than "12500"
    };

    using QAbstractTableModel::QAbstractTableModel;

    void beginRebuild();
    void endRebuild();

    void deleteAllRows();
    void deleteAllColumns();
    void addColumn(ListColumn column);
    // Texts beyond the column count are ignored.
    void appendRow(Row texts);
    // The same with up to two cells given as numbers (their texts in `texts` stay empty).
    void appendRow(Row texts, std::array<NumberCell, 2> numbers);
    // Sets one text of a row already appended (while rebuilding: no signal).
    void setText(int row, int column, QString text);

    const std::vector<ListColumn>& columns() const { return columns_; }
    // The text of a cell; the empty text for a cell the list does not have.
    QString text(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<ListColumn> columns_;
    struct StoredRow {
        Row texts;
        std::array<NumberCell, 2> numbers;
    };
    std::vector<StoredRow> rows_;
    bool rebuilding_ = false;
};
