#pragma once
// The conversions between the expense form's texts and an expense's fields.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

// The amount edit's text (digits only) as won: its leading digits read as a decimal number, 0 for
// an empty text; nothing when the number does not fit a 32-bit amount.
std::optional<std::int32_t> amountFromText(const QString& text);

// The memo as stored: every carriage return + line feed becomes a single line feed.
QString messageFromMemo(const QString& memo);

// The date and time of a stored time text, read by position (YYYY-MM-DD HH:MM:SS); an invalid
// QDateTime when the text does not hold a real date and time.
QDateTime dateTimeOfExpenseTime(const QString& expenseTime);
