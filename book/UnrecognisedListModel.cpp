#include "book/UnrecognisedListModel.h"

#include "book/QtText.h"

#include <QRegularExpression>

namespace {
const QString kWebTag = QStringLiteral("[Web발신]");
}

void UnrecognisedListModel::setRows(std::vector<UnrecognisedText> rows, const QDate& today)
{
    beginResetModel();
    rows_ = std::move(rows);
    today_ = today;
    endResetModel();
}

int UnrecognisedListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int UnrecognisedListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString UnrecognisedListModel::oneLine(const QString& text)
{
    static const QRegularExpression kLineBreaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    return QString(text).replace(kLineBreaks, QStringLiteral(" ")).trimmed();
}

QVariant UnrecognisedListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const UnrecognisedText& row = rows_[static_cast<std::size_t>(index.row())];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(index.column() == TextColumn ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                                                                : Qt::Alignment(Qt::AlignCenter));
    if (role == Qt::ToolTipRole)
        return qtText(row.reason);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case TimeColumn: {
        // 2010-03-02 13:05:24: 13:05 today, 03-02 on another day, as the other lists show times.
        const QString time = qtText(row.receivedAt);
        const bool isToday = time.left(10) == today_.toString(QStringLiteral("yyyy-MM-dd"));
        return isToday ? time.mid(11, 5) : time.mid(5, 5);
    }
    case SenderColumn:
        return qtText(row.sender);
    case TextColumn: {
        // Every text of today's phones begins with the tag; the row has no room to spare for it.
        QString line = oneLine(qtText(row.text));
        if (line.startsWith(kWebTag))
            line = line.mid(kWebTag.size()).trimmed();
        return line;
    }
    default:
        return {};
    }
}
