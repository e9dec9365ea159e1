#pragma once
// The rows of the expense list as texts per column, like the phone's report-style list: the view
// deletes rows and columns, adds columns with a heading, alignment and width, and appends rows.
// A rebuild is bracketed by beginRebuild/endRebuild so that a query of thousands of rows reaches
// the table view as one model reset instead of one signal per row.

#include <QAbstractTableModel>
#include <QString>

#include <array>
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

    using QAbstractTableModel::QAbstractTableModel;

    void beginRebuild();
    void endRebuild();

    void deleteAllRows();
    void deleteAllColumns();
    void addColumn(ListColumn column);
    // Texts beyond the column count are ignored.
    void appendRow(Row texts);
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
    std::vector<Row> rows_;
    bool rebuilding_ = false;
};
