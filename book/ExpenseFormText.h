#pragma once
// The conversions between the expense form's texts and an expense's fields.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

// The memo as stored: every carriage return + line feed becomes a single line feed.
QString messageFromMemo(const QString& memo);

// The date and time of a stored time text, read by position (YYYY-MM-DD HH:MM:SS); an invalid
// QDateTime when the text does not hold a real date and time.
QDateTime dateTimeOfExpenseTime(const QString& expenseTime);
