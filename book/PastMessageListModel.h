#pragma once
// The rows of the import list. Each row keeps the whole expense it offers, from the moment it is
// listed to the moment it is applied, beside its text and its check box. The list has two
// layouts: the offered payments (one visible column, check boxes) and the notice that nothing is
// left (no check boxes, the notice in the second column).

#include "store/ExpenseRecord.h"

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
    // A checked row at the end.
    void appendRow(const ExpenseRecord& record, const QString& text);

    Layout layout() const { return layout_; }
    const ExpenseRecord& recordAt(int row) const { return rows_[static_cast<std::size_t>(row)].record; }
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
        QString text;
        bool checked;
    };

    Layout layout_ = Layout::Messages;
    std::vector<Row> rows_;
    QString notice_;
    bool appending_ = false;
};
