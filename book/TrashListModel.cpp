#include "book/TrashListModel.h"

#include "book/PastMessageRowText.h"

void TrashListModel::setRows(std::vector<TrashRow> rows, const QDate& today,
                             const std::map<std::int32_t, QString>& userCards)
{
    beginResetModel();
    rows_ = std::move(rows);
    texts_.clear();
    texts_.reserve(rows_.size());
    for (const TrashRow& row : rows_) {
        const auto user = userCards.find(row.record.cardType);
        texts_.push_back(pastMessageRowText(row.record, today, user != userCards.end() ? user->second : QString()));
    }
    endResetModel();
}

int TrashListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TrashListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TrashListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    const QString deletedAt = QString::fromStdU16String(rows_[static_cast<std::size_t>(index.row())].deletedAt);
    if (role == Qt::DisplayRole)
        return index.column() == DeletedColumn ? deletedAt.left(10) : texts_[static_cast<std::size_t>(index.row())];
    if (role == Qt::ToolTipRole)
        return QStringLiteral("삭제: %1").arg(deletedAt);
    return {};
}
