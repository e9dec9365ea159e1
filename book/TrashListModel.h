#pragma once
// The rows of the trash view ("휴지통"): one per trashed expense, newest deletion first, each with
// the whole row the store gave, so that a restore names the expense by its id.

#include "store/StoreRecords.h"

#include <QAbstractTableModel>
#include <QDate>

#include <cstdint>
#include <map>
#include <vector>

class TrashListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    // The expense as the import lists it, then the day it was deleted.
    enum Column { ExpenseColumn, DeletedColumn, ColumnCount };

    // Replaces every row; today decides how the expense's time is shown (as in the import list),
    // userCards names the cards the user added for taught layouts.
    void setRows(std::vector<TrashRow> rows, const QDate& today, const std::map<std::int32_t, QString>& userCards = {});
    const TrashRow& rowAt(int row) const { return rows_[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<TrashRow> rows_;
    std::vector<QString> texts_;
};
