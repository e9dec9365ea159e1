#include "book/LayoutListModel.h"

#include "book/UnrecognisedListModel.h"

void LayoutListModel::setRows(std::vector<LayoutRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int LayoutListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int LayoutListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant LayoutListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const LayoutRow& row = rows_[static_cast<std::size_t>(index.row())];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(index.column() == PatternColumn ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                                                                   : Qt::Alignment(Qt::AlignCenter));
    if (role == Qt::ToolTipRole)
        return row.pattern;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case NameColumn:
        return row.name;
    case CardColumn:
        return row.card;
    case PatternColumn:
        return UnrecognisedListModel::oneLine(row.pattern);
    default:
        return {};
    }
}
