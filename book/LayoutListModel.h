#pragma once
// The rows of the "등록한 형식" view: one per taught layout, in the order they were taught: its
// name, its card and its pattern as a person reads it ({금액}, {가맹점}, ...).

#include <QAbstractTableModel>
#include <QString>

#include <vector>

struct LayoutRow {
    QString name;
    QString card;
    QString pattern;
};

class LayoutListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn, CardColumn, PatternColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<LayoutRow> rows);
    const LayoutRow& rowAt(int row) const { return rows_[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<LayoutRow> rows_;
};
