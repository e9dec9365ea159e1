/*
 * Backs the import list with rows that carry their expense, origin and check state. The overridden
 * model methods branch on layout_, which the two resetting methods change together with rows_ and
 * notice_ inside one model reset. Rows are appended in the message layout: while the notice
 * stands, rowCount is 1 whatever rows_ holds, so resetToMessages comes first.
 */
#include "book/PastMessageListModel.h"

void PastMessageListModel::resetToMessages()
{
    beginResetModel();
    layout_ = Layout::Messages;
    rows_.clear();
    notice_.clear();
    endResetModel();
}

void PastMessageListModel::showNothingLeft(const QString& notice)
{
    beginResetModel();
    layout_ = Layout::NothingLeft;
    rows_.clear();
    notice_ = notice;
    endResetModel();
}

// Opens a reset that stays open until endAppending, so the two calls come in pairs and the other
// resetting methods stay outside them.
void PastMessageListModel::beginAppending()
{
    beginResetModel();
    appending_ = true;
}

void PastMessageListModel::endAppending()
{
    appending_ = false;
    endResetModel();
}

void PastMessageListModel::appendRow(const ExpenseRecord& record, const MessageOrigin& origin, const QString& text)
{
    const int row = static_cast<int>(rows_.size());
    // An open bulk append already covers the new row. Otherwise the insertion is announced before
    // rows_ grows, at the index the row will get: 3 in a list of three.
    if (!appending_)
        beginInsertRows({}, row, row);
    rows_.push_back({record, origin, text, true, false});
    if (!appending_)
        endInsertRows();
}

void PastMessageListModel::appendFailedRow(const ExpenseRecord& record, const QString& text)
{
    const int row = static_cast<int>(rows_.size());
    if (!appending_)
        beginInsertRows({}, row, row);
    rows_.push_back({record, {}, text, false, true});
    if (!appending_)
        endInsertRows();
}

void PastMessageListModel::setAllChecked(bool checked)
{
    for (Row& row : rows_)
        row.checked = checked && !row.checkFailed;
    // Without rows the last index would be row -1, which names no cell.
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

int PastMessageListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return layout_ == Layout::NothingLeft ? 1 : static_cast<int>(rows_.size());
}

int PastMessageListModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return layout_ == Layout::NothingLeft ? 2 : 1;
}

QVariant PastMessageListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    // rows_ is empty under the notice, so this return must come before the indexing below.
    if (layout_ == Layout::NothingLeft)
        return role == Qt::DisplayRole && index.column() == 1 ? QVariant(notice_) : QVariant();

    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole)
        return row.text;
    // A failed row falls through to an empty value, and so gets no check box.
    if (role == Qt::CheckStateRole && !row.checkFailed)
        return row.checked ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool PastMessageListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (layout_ != Layout::Messages || role != Qt::CheckStateRole || !index.isValid()
        || index.row() >= rowCount() || rows_[static_cast<std::size_t>(index.row())].checkFailed)
        return false;
    // A partially checked value counts as unchecked.
    rows_[static_cast<std::size_t>(index.row())].checked =
        value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags PastMessageListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The layout is tested first because the notice row has no entry in rows_.
    if (layout_ == Layout::Messages && !rows_[static_cast<std::size_t>(index.row())].checkFailed)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}
