/*
 * Finds the reading function of a card issuer by the sender's number and supplies the text tools
 * those functions share. parseMessage looks the number up and calls what it gets; the function
 * then works with the helpers here, stripping the forward mark, splitting the rest into words and
 * reading one word as an amount. The stripped text and the words are views into the message body,
 * which must stay alive while they are in use. The helpers keep no state between calls.
 */
#include "parser/CardSmsParser.h"

#include "parser/BcCardParser.h"
#include "parser/CheckApprovalParser.h"
#include "parser/CitiCardParser.h"
#include "parser/HyundaiCardParser.h"
#include "parser/JeonbukBankParser.h"
#include "parser/KbCardParser.h"
#include "parser/LotteCardParser.h"
#include "parser/SamsungCardParser.h"
#include "parser/ShinhanCardParser.h"
#include "parser/TongyangParser.h"
#include "platform/DebugTrace.h"
#include "platform/FixedText.h"

#include <algorithm>
#include <limits>

namespace {

struct SenderEntry {
    std::u16string_view sender;
    IssuerOperation operation;
};

// The issuers' sender numbers. Every number is different, so the order decides nothing.
constexpr SenderEntry kSenderTable[] = {
    {u"15888700", parseSamsungCard}, {u"15888900", parseSamsungCard},
    {u"15776200", parseHyundaiCard}, {u"15447200", parseShinhanCard},
    {u"15888100", parseLotteCard},   {u"15881788", parseKbCard},
    {u"15661000", parseCitiCard},    {u"15884000", parseBcCard},
    {u"15884500", parseBcCard},      {u"15884477", parseJeonbukBank},
    {u"15882600", parseTongyang},    {u"15881600", parseCheckApproval},
};

constexpr std::u16string_view kForwardMark = u"[FW]";
constexpr char16_t kWon = u'원';

} // namespace

std::int32_t CardSmsParser::parseMessage(const ReceivedMessage& message, ExpenseRecord& record) const
{
    const IssuerOperation operation = issuerForSender(message.sender());
    // An unlisted sender gives a null pointer, so nothing is called and the record stays
    // untouched.
    return operation ? operation(message, record) : 0;
}

IssuerOperation issuerForSender(std::u16string_view sender)
{
    for (const SenderEntry& entry : kSenderTable) {
        if (entry.sender == sender)
            return entry.operation;
    }
    return nullptr;
}

std::u16string_view stripForwardMark(std::u16string_view text)
{
    text = withoutForwardMark(text);
    DebugTrace(u"[FW]:%s", text);
    return text;
}

std::u16string_view withoutForwardMark(std::u16string_view text)
{
    // Both removals can apply to one text: "승인[FW]", a line end and another "[FW]" loses four
    // characters here, then five below, leaving "승인".
    if (text.ends_with(kForwardMark))
        text.remove_suffix(kForwardMark.size());
    // A text shorter than five characters is its own "last five characters"; only "[FW]" itself
    // then begins with the mark, and it goes whole.
    const std::size_t tailLength = std::min<std::size_t>(text.size(), kForwardMark.size() + 1);
    if (text.substr(text.size() - tailLength).starts_with(kForwardMark))
        text.remove_suffix(tailLength);
    return text;
}

bool isWordSeparator(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

MessageWords splitWords(std::u16string_view text, std::size_t wanted)
{
    MessageWords words;
    // The clamp keeps count_ inside the fixed array whatever number the caller asks for.
    wanted = std::min(wanted, kMaxWords);
    std::size_t pos = 0;
    while (words.count_ < wanted) {
        while (pos < text.size() && isWordSeparator(text[pos]))
            ++pos;
        if (pos == text.size())
            break;
        const std::size_t start = pos;
        while (pos < text.size() && !isWordSeparator(text[pos]))
            ++pos;
        // pos already stands behind the whole run, so the dropped tail of a long word does not
        // become the next word: 120 characters give one word of 99 and later positions do not
        // shift.
        words.words_[words.count_++] = text.substr(start, std::min(pos - start, kWordCapacity));
    }
    return words;
}

bool readAmount(std::u16string_view word, AmountRule rule, std::int32_t& amount)
{
    const std::size_t firstWon = word.find(kWon);
    // The two "contains" rules differ when digits follow "원": for "5,000원3" ContainsWonCut reads
    // 5000, while ContainsWon keeps the whole word, skips the "원" and reads 50003.
    switch (rule) {
    case AmountRule::EndsWithWon:
        if (word.empty() || word.back() != kWon)
            return false;
        break;
    case AmountRule::ContainsWonCut:
        if (firstWon == std::u16string_view::npos)
            return false;
        word = word.substr(0, firstWon);
        break;
    case AmountRule::ContainsWon:
        if (firstWon == std::u16string_view::npos)
            return false;
        break;
    case AmountRule::NoCheck:
        break;
    }
    return readAmountText(word, amount);
}

bool readAmountText(std::u16string_view text, std::int32_t& amount)
{
    // Reading while skipping "," and "원" is the same as removing them first and reading after.
    std::size_t pos = 0;
    // Runs after every step forward, so pos rests on a kept character or at the end, and "1,234원"
    // reads as 1234.
    const auto nextKept = [&]() {
        while (pos < text.size() && (text[pos] == u',' || text[pos] == kWon))
            ++pos;
    };
    nextKept();
    while (pos < text.size() && isWordSeparator(text[pos])) {
        ++pos;
        nextKept();
    }
    bool negative = false;
    // Blanks are skipped only before the sign, so "- 500" stops at the blank and gives 0.
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
        negative = text[pos] == u'-';
        ++pos;
        nextKept();
    }
    // The magnitude is kept in 64 bits and stops growing once past the 32-bit range, so any
    // number of digits is read without overflow.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
        // The cap, 2147483649, is one above the largest magnitude accepted below, so a number that
        // reached it still counts as too large; ten times the cap plus nine fits 64 bits.
        magnitude = std::min(magnitude * 10 + (text[pos] - u'0'), kLimit + 1);
        ++pos;
        nextKept();
    }
    // The negative side reaches one further: -2147483648 passes, 2147483648 does not.
    if (magnitude > (negative ? kLimit : kLimit - 1)) {
        DebugTrace(u"amount out of range: %s", text);
        return false;
    }
    amount = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

// Leaves amount and storeName to the issuer operation, which knows the word positions of its
// layout.
void setApprovalFields(ExpenseRecord& record, std::int32_t cardType, const ReceivedMessage& message)
{
    record.cardType = cardType;
    record.expenseType = kExpenseApproval;
    copyText(record.message, message.body());
}
