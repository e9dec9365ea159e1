#include "book/ExampleWords.h"

#include "book/QtText.h"
#include "parser/current/ApprovalText.h"
#include "parser/current/IssuerFamily.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

// A won amount ("12,500원", "-3,000원", "12,500.00원") or a foreign one, the code on either side.
const QRegularExpression kWonAmount(QStringLiteral(R"(-?\d[\d,]*(?:\.\d+)?\s?원)"));
const QRegularExpression kForeignAmount(
    QStringLiteral(R"((?:\b[A-Z]{3}\s?\d[\d,]*(?:\.\d+)?)|(?:\d[\d,]*(?:\.\d+)?\s?[A-Z]{3}\b))"));
// Words before an amount that make it a limit, a balance or a running total, not the payment.
const QRegularExpression kTotalLabel(QStringLiteral("(누적|누계|잔액|한도|잔여|사용가능|합계)\\s*:?\\s*$"));
const QRegularExpression kDigit(QStringLiteral("\\d"));
const QRegularExpression kWordBreak(QStringLiteral("[\\s/]+"));

// A line or word that cannot be the shop: a bracketed tag ("[Web발신]"), a masked name or card
// number, or the card issuer's approval header.
bool cannotBeShop(const QString& words)
{
    if (words.size() < 2 || words.contains(kDigit) || words.contains(QLatin1Char('*')))
        return true;
    if (words.startsWith(QLatin1Char('[')) && words.endsWith(QLatin1Char(']')))
        return true;
    for (const char16_t* approval : {u"승인", u"취소", u"카드", u"님", u"일시불", u"누적"}) {
        if (words.contains(QString::fromUtf16(approval)))
            return true;
    }
    return false;
}

QStringList linesOf(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines;
}

void appendOnce(QStringList& list, const QString& item)
{
    if (!item.isEmpty() && !list.contains(item))
        list << item;
}

std::int32_t cardTypeOf(const IssuerFamily& family, const QString& text)
{
    // The family's card word in the text says which of its cards; without one, its plain card.
    const bool checkCard = text.contains(QStringLiteral("체크"));
    for (const std::u16string_view name : family.cardNames) {
        const qsizetype at = text.indexOf(qtText(name));
        if (at < 0)
            continue;
        const qsizetype end = text.indexOf(kWordBreak, at);
        const QString header = text.mid(at, end < 0 ? -1 : end - at);
        return family.cardTypeFor(utf16Of(header), checkCard);
    }
    return family.cardTypeFor(u"", checkCard);
}

// A text on one line (or whose lines all hold more than the shop): the word that names the shop.
// Issuers write the shop right after the time of the payment ("10/01 12:31 스타벅스"); failing
// that, the last word that could be one, leaving out words of the approval itself.
QString shopWordOf(const QStringList& lines)
{
    static const QRegularExpression afterTime(QStringLiteral(R"(\d{1,2}:\d{2}(?::\d{2})?\s+(\S+))"));
    static const QRegularExpression approvalWord(QStringLiteral("^(사용|결제|결제완료|정상|일시불|할부|승인|누적.*|잔액.*)$"));
    const QString text = lines.join(QLatin1Char(' '));
    for (auto match = afterTime.globalMatch(text); match.hasNext();) {
        const QString word = match.next().captured(1);
        if (!cannotBeShop(word) && !approvalWord.match(word).hasMatch())
            return word;
    }
    QString last;
    for (const QString& word : text.split(kWordBreak, Qt::SkipEmptyParts)) {
        if (!cannotBeShop(word) && !approvalWord.match(word).hasMatch())
            last = word;
    }
    return last;
}

} // namespace

ExampleWords exampleWordsOf(const QString& text)
{
    ExampleWords words;
    for (const QRegularExpression* pattern : {&kWonAmount, &kForeignAmount}) {
        for (auto match = pattern->globalMatch(text); match.hasNext();)
            appendOnce(words.amounts, match.next().captured().trimmed());
    }
    // Text order, whichever pattern found them.
    std::sort(words.amounts.begin(), words.amounts.end(),
              [&text](const QString& a, const QString& b) { return text.indexOf(a) < text.indexOf(b); });

    const QStringList lines = linesOf(text);
    for (const QString& line : lines) {
        if (!cannotBeShop(line))
            appendOnce(words.shops, line);
    }
    for (const QString& line : lines) {
        const QStringList lineWords = line.split(kWordBreak, Qt::SkipEmptyParts);
        if (lineWords.size() < 2)
            continue;
        for (const QString& word : lineWords) {
            if (!cannotBeShop(word))
                appendOnce(words.shops, word);
        }
    }
    return words;
}

EntryGuess entryGuessOf(const QString& sender, const QString& text)
{
    EntryGuess guess;
    for (auto match = kWonAmount.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const QString before = text.left(found.capturedStart());
        if (before.contains(kTotalLabel))
            continue;
        QString digits = found.captured();
        digits.remove(QLatin1Char(',')).remove(QStringLiteral("원"));
        digits = digits.trimmed().section(QLatin1Char('.'), 0, 0);
        bool fits = false;
        const qlonglong amount = digits.toLongLong(&fits);
        if (fits && amount > std::numeric_limits<std::int32_t>::min() && amount <= std::numeric_limits<std::int32_t>::max())
            guess.amount = static_cast<std::int32_t>(amount < 0 ? -amount : amount);
        guess.amountText = found.captured().trimmed();
        break;
    }

    const QStringList lines = linesOf(text);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (!cannotBeShop(*line)) {
            guess.shop = *line;
            break;
        }
    }
    if (guess.shop.isEmpty())
        guess.shop = shopWordOf(lines);

    const IssuerFamily* family = familyForSender(utf16Of(sender));
    if (!family)
        family = familyNamedIn(utf16Of(text));
    if (family)
        guess.cardType = cardTypeOf(*family, text);
    return guess;
}
