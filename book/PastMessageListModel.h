#pragma once
// The rows of the import list. Each row keeps the whole expense it offers, from the moment it is
// listed to the moment it is applied, beside its text and its check box. The list has two
// layouts: the offered payments (one visible column, check boxes) and the notice that nothing is
// left (no check boxes, the notice in the second column).

#include "store/ExpenseRecord.h"
#include "store/MessageOrigin.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

class PastMessageListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Layout { Messages, NothingLeft };

    using QAbstractTableModel::QAbstractTableModel;

    // No rows, the message layout.
    void resetToMessages();
    // The one notice row, the nothing-left layout.
    void showNothingLeft(const QString& notice);

    // Appends between beginAppending and endAppending reach the list as one reset, so that a store
    // of thousands of messages is not thousands of signals.
    void beginAppending();
    void endAppending();
    // A checked row at the end, with the message the payment was read from.
    void appendRow(const ExpenseRecord& record, const MessageOrigin& origin, const QString& text);
    // A row whose duplicate check failed: shown, never checked, never applied.
    void appendFailedRow(const ExpenseRecord& record, const QString& text);

    Layout layout() const { return layout_; }
    const ExpenseRecord& recordAt(int row) const { return rows_[static_cast<std::size_t>(row)].record; }
    const MessageOrigin& originAt(int row) const { return rows_[static_cast<std::size_t>(row)].origin; }
    // The duplicate check of the row failed: whether data.db holds it is unknown.
    bool checkFailedAt(int row) const { return rows_[static_cast<std::size_t>(row)].checkFailed; }
    bool isChecked(int row) const { return rows_[static_cast<std::size_t>(row)].checked; }
    void setAllChecked(bool checked);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Row {
        ExpenseRecord record;
        MessageOrigin origin;
        QString text;
        bool checked;
        bool checkFailed;
    };

    Layout layout_ = Layout::Messages;
    std::vector<Row> rows_;
    QString notice_;
    bool appending_ = false;
};
