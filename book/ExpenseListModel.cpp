#include "book/ExpenseListModel.h"

#include "book/QtText.h"
#include "platform/AmountFormat.h"

void ExpenseListModel::beginRebuild()
{
    beginResetModel();
    rebuilding_ = true;
}

void ExpenseListModel::endRebuild()
{
    rebuilding_ = false;
    endResetModel();
}

void ExpenseListModel::deleteAllRows()
{
    if (!rebuilding_)
        beginResetModel();
    rows_.clear();
    if (!rebuilding_)
        endResetModel();
}

void ExpenseListModel::deleteAllColumns()
{
    if (!rebuilding_)
        beginResetModel();
    columns_.clear();
    if (!rebuilding_)
        endResetModel();
}

void ExpenseListModel::addColumn(ListColumn column)
{
    if (columns_.size() >= kMaxColumns)
        return;
    if (!rebuilding_)
        beginInsertColumns({}, columnCount(), columnCount());
    columns_.push_back(std::move(column));
    if (!rebuilding_)
        endInsertColumns();
}

void ExpenseListModel::appendRow(Row texts) { appendRow(std::move(texts), {}); }

void ExpenseListModel::appendRow(Row texts, std::array<NumberCell, 2> numbers)
{
    if (!rebuilding_)
        beginInsertRows({}, rowCount(), rowCount());
    rows_.push_back({std::move(texts), numbers});
    if (!rebuilding_)
        endInsertRows();
}

void ExpenseListModel::setText(int row, int column, QString text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= kMaxColumns)
        return;
    StoredRow& stored = rows_[static_cast<std::size_t>(row)];
    stored.texts[static_cast<std::size_t>(column)] = std::move(text);
    for (NumberCell& number : stored.numbers) {
        if (number.column == column)
            number.column = -1; // the text given wins over the number
    }
    if (!rebuilding_ && column < columnCount())
        emit dataChanged(index(row, column), index(row, column));
}

QString ExpenseListModel::text(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    const StoredRow& stored = rows_[static_cast<std::size_t>(row)];
    for (const NumberCell& number : stored.numbers) {
        if (number.column == column)
            return number.grouped ? qtText(formatAmount(number.value)) : QString::number(number.value);
    }
    return stored.texts[static_cast<std::size_t>(column)];
}

int ExpenseListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ExpenseListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ExpenseListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::ToolTipRole: {
        // A text cut to its column ends in "…"; the whole of it shows on hover.
        const QString whole = text(index.row(), index.column());
        return whole.isEmpty() ? QVariant() : QVariant(whole);
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(columns_[static_cast<std::size_t>(index.column())].alignment
                                   | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ExpenseListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < columnCount())
        return columns_[static_cast<std::size_t>(section)].heading;
    return {};
}
