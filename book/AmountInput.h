#pragma once
// Amount and date fields of every form (entry, detail, rules): one reading of what the user typed
// or pasted, through QLocale, with one answer when it cannot be read. An amount is whole won: a
// pasted "12,500.00" is 12,500, "12,500.50" is refused; empty, letters or a value beyond the
// store's 32 bits are refused. Nothing is ever read as something the user did not see.

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

class QDateEdit;
class QLineEdit;

enum class AmountProblem {
    None,
    Empty,      // nothing typed
    NotANumber, // letters, signs or separators in the wrong places
    Fraction,   // a decimal part other than zeros: amounts are whole won
    OutOfRange, // beyond what an amount holds (0 to 2,147,483,647)
};

struct AmountReading {
    std::int32_t amount = 0; // when problem is None
    AmountProblem problem = AmountProblem::None;
};

// The amount a field's text stands for: digits with or without thousands separators, and a
// decimal part of zeros only.
AmountReading readAmount(const QString& text);

// What the user is told, naming the field ("사용금액", "최소 금액", ...).
QString amountProblemText(const QString& fieldName, AmountProblem problem, const QString& text);

// An amount field: thousands separators appear as the user types, right-aligned, long enough for
// the largest amount with its separators and a pasted decimal part. Letters are not swallowed:
// they stay to be refused with a word when the form is saved.
void makeAmountField(QLineEdit& edit);

// The field's amount as text for editing: 12500 shows as "12,500".
QString amountFieldText(std::int64_t amount);

// The date a date field shows, read from its text: a date being typed that no calendar has
// (2026-02-30) gives nothing, where the field itself would keep its last real date.
std::optional<QDate> shownDate(const QDateEdit& edit);
// What the user is told about such a date.
QString impossibleDateText(const QString& fieldName, const QString& shown);
// The same when a keystroke was refused and the field still shows the date it had.
QString impossibleDateKeptText(const QString& fieldName, const QString& typed, const QString& kept);
