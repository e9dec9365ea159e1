#include "book/AmountInput.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <limits>

namespace {

// Amounts are written as Korea writes them, whatever the desktop's locale: "," groups thousands
// and "." starts a decimal part.
const QLocale& amountLocale()
{
    static const QLocale locale = [] {
        QLocale korean(QLocale::Korean, QLocale::SouthKorea);
        korean.setNumberOptions(QLocale::DefaultNumberOptions);
        return korean;
    }();
    return locale;
}

constexpr int kLongestAmountText = 20; // "2,147,483,647" and a pasted ".00" with room to spare

} // namespace

AmountReading readAmount(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {0, AmountProblem::Empty};
    // Digits in groups of three after the first, or no groups at all; then zeros or any decimals.
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{1,3}(?:,\\d{3})+|\\d+)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return {0, AmountProblem::NotANumber};
    static const QRegularExpression zeros(QStringLiteral("^0*$"));
    if (!zeros.match(match.captured(2)).hasMatch())
        return {0, AmountProblem::Fraction};
    bool ok = false;
    const qlonglong value = amountLocale().toLongLong(match.captured(1), &ok);
    if (!ok) {
        // More digits than 64 bits hold: past any amount.
        return {0, AmountProblem::OutOfRange};
    }
    if (value > std::numeric_limits<std::int32_t>::max())
        return {0, AmountProblem::OutOfRange};
    return {static_cast<std::int32_t>(value), AmountProblem::None};
}

QString amountProblemText(const QString& fieldName, AmountProblem problem, const QString& text)
{
    switch (problem) {
    case AmountProblem::None:
        break;
    case AmountProblem::Empty:
        return QStringLiteral("%1: 금액을 입력하세요.").arg(fieldName);
    case AmountProblem::NotANumber:
        return QStringLiteral("%1: \"%2\"은(는) 금액으로 읽을 수 없습니다.\r\n숫자와 쉼표만 입력하세요.")
            .arg(fieldName, text.trimmed());
    case AmountProblem::Fraction:
        return QStringLiteral("%1: \"%2\"\r\n금액은 원 단위까지만 입력할 수 있습니다.").arg(fieldName, text.trimmed());
    case AmountProblem::OutOfRange:
        return QStringLiteral("%1: \"%2\"\r\n금액은 0원에서 %3원까지입니다.")
            .arg(fieldName, text.trimmed(), amountFieldText(std::numeric_limits<std::int32_t>::max()));
    }
    return {};
}

QString amountFieldText(std::int64_t amount) { return amountLocale().toString(static_cast<qlonglong>(amount)); }

void makeAmountField(QLineEdit& edit)
{
    edit.setAlignment(Qt::AlignRight);
    edit.setMaxLength(kLongestAmountText);
    // Only what the user typed is regrouped, and only a plain whole amount; the cursor keeps its
    // place among the digits.
    QObject::connect(&edit, &QLineEdit::textEdited, &edit, [&edit](const QString& text) {
        static const QRegularExpression plain(QStringLiteral("^[\\d,]+$"));
        if (!plain.match(text).hasMatch())
            return;
        QString digits = text;
        digits.remove(QLatin1Char(','));
        bool ok = false;
        const qlonglong value = digits.toLongLong(&ok);
        if (!ok || (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))))
            return;
        const QString grouped = amountFieldText(value);
        if (grouped == text)
            return;
        const int digitsAfterCursor = static_cast<int>(text.mid(edit.cursorPosition()).count(QRegularExpression(QStringLiteral("\\d"))));
        edit.setText(grouped);
        int position = static_cast<int>(grouped.size());
        for (int seen = 0; position > 0 && seen < digitsAfterCursor; --position) {
            if (grouped.at(position - 1).isDigit())
                ++seen;
        }
        edit.setCursorPosition(position);
    });
}

std::optional<QDate> shownDate(const QDateEdit& edit)
{
    // Read as the field writes it: in its locale's digits (Arabic-Indic under an Egyptian locale).
    const QDate date = edit.locale().toDate(edit.text(), edit.displayFormat());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString impossibleDateText(const QString& fieldName, const QString& shown)
{
    return QStringLiteral("%1: \"%2\"은(는) 없는 날짜입니다.\r\n날짜를 확인하세요.").arg(fieldName, shown);
}

QString impossibleDateKeptText(const QString& fieldName, const QString& typed, const QString& kept)
{
    return impossibleDateText(fieldName, typed) + QStringLiteral("\r\n날짜는 %1 그대로입니다.").arg(kept);
}
