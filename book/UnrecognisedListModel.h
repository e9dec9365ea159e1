#pragma once
// The rows of the "미인식 문자" view: one per text no rule took, newest first, each as its receive
// time (the time of day for today's, the month and day otherwise), its sender and the start of
// its text on one line (without the "[Web발신]" tag that begins every text of today's phones).

#include "store/UnrecognisedTexts.h"

#include <QAbstractTableModel>
#include <QDate>

#include <vector>

class UnrecognisedListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { TimeColumn, SenderColumn, TextColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<UnrecognisedText> rows, const QDate& today);
    const UnrecognisedText& rowAt(int row) const { return rows_[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The text as one line: its lines joined by blanks.
    static QString oneLine(const QString& text);

private:
    std::vector<UnrecognisedText> rows_;
    QDate today_;
};
