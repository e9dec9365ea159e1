#pragma once
// The text of a row of the import list: when (the time of day for today's payments, the month and
// day otherwise), the card name cut to 5 characters, the shop and the amount, one blank apart.

#include "store/ExpenseRecord.h"

#include <QDate>
#include <QString>

// today is the device's local date; expenseTime is YYYY-MM-DD HH:MM:SS. cardName names a card the
// card table lacks (one the user added for a taught layout); the table names its own.
QString pastMessageRowText(const ExpenseRecord& record, const QDate& today, const QString& cardName = {});
