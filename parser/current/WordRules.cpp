// Stage 1: the word rules, as one table in precedence order (kWordRules below).

#include "parser/current/WordRules.h"

#include "parser/current/KeywordFilters.h"
#include "parser/current/WordReading.h"

#include <utility>

namespace approval {

namespace {

// One word as the rules see it: the word, its core, and the first looks at its characters.
struct WordView {
    Text raw;
    Text core;
    CharacterPairs pairs;
    std::uint64_t buckets;
    const IssuerFamily* family;
    bool ownNumber;           // the text comes from the family's own number
    std::uint64_t nameFirsts; // the buckets of the first characters of the family's card names
    bool keywordSyllable;     // a syllable other than "원": without one, no keyword can be in the word
};

// The refusal word that begins at pos, strong or weak, or an empty text. The first character is
// compared before anything else: most characters begin none.
Text refusalAt(Text core, std::size_t pos, bool& strong)
{
    for (const Text word : kStrongRefusals)
        if (core[pos] == word[0] && core.substr(pos).starts_with(word)) {
            strong = true;
            return word;
        }
    for (const Text word : kWeakRefusals)
        if (core[pos] == word[0] && core.substr(pos).starts_with(word)) {
            strong = false;
            return word;
        }
    return {};
}

bool isRefusalWord(const WordView& w, Word&)
{
    if (!w.pairs.meets(kRefusalPairs))
        return false;
    const Text core = w.core;
    for (std::size_t at = 0; at + 1 < core.size(); ++at) {
        if ((bucketOf(core[at]) & kRefusalFirst) == 0)
            continue;
        bool strong = false;
        const Text word = refusalAt(core, at, strong);
        if (word.empty())
            continue;
        if (strong)
            return true;
        const std::size_t after = at + word.size();
        const bool ends = after == core.size() || !isHangul(core[after]) ||
                          Text(kRefusalEndings).find(core[after]) != Text::npos;
        if (at == 0 && ends)
            return true;
        for (const Text stem : kRefusalStems)
            if (at >= stem.size() && core.substr(at - stem.size(), stem.size()) == stem)
                return true;
    }
    return false;
}

// A word made of total pieces from its start, at least one of them of the total family, and then
// at most its amount or a mark.
bool isTotalWord(const WordView& w, Word&)
{
    const Text core = w.core;
    if ((bucketOf(core.front()) & kTotalFirst) == 0)
        return false;
    std::size_t pos = 0;
    bool family = false;
    while (pos < core.size() && isHangul(core[pos])) {
        std::size_t length = 0;
        for (std::size_t piece = 0; piece < std::size(kTotalPieces) && length == 0; ++piece) {
            const Text candidate = kTotalPieces[piece];
            if (core[pos] == candidate[0] && core.substr(pos).starts_with(candidate)) {
                length = candidate.size();
                family = family || piece < std::size(kTotalFamily);
            }
        }
        if (length == 0)
            return false;
        pos += length;
    }
    if (!family)
        return false;
    // What follows the label is its amount or a mark: no other syllable than "원".
    for (; pos < core.size(); ++pos)
        if (isHangul(core[pos]) && core[pos] != u'원')
            return false;
    return true;
}

bool isAccountWord(const WordView& w, Word&)
{
    const Text core = w.core;
    if ((bucketOf(core.front()) & kAccountFirst) == 0 || !isHangul(core.front()))
        return false;
    // Alone, or glued to its amount ("입금50,000원", "출금13,958원"): every account word is two or
    // three syllables long.
    std::size_t length = core.size();
    if (length > 3 || (length == 3 && isDigit(core[2])))
        length = isDigit(core[2]) ? 2 : (isDigit(core[3]) ? 3 : 0);
    return length >= 2 && equalsAny(core.substr(0, length), kAccountWords);
}

bool isOwnCardName(const WordView& w, Word& word)
{
    Text rest;
    if ((w.nameFirsts & bucketOf(w.core.front())) == 0)
        return false;
    if (!namesCardOf(w.core, *w.family, rest) && !(w.ownNumber && namesCardIn(w.core, w.family->ownNumberNames, rest)))
        return false;
    // "KB국민카드1*3*승인취소", "KB국민카드1234취소": the approval word glued to the card name, and
    // maybe the holder glued after it ("신한카드승인취소강*권님").
    for (std::size_t star = 1; star < rest.size(); ++star) {
        if (rest[star] == u'*' && isHangul(rest[star - 1])) {
            rest = rest.substr(0, star - 1);
            break;
        }
    }
    if ((word.flags & kSaysCancellation) == 0 && contains(rest, u"취소"sv) && hangulMadeOf(rest, kApprovalPieces))
        word.flags |= kSaysCancellation;
    return true;
}

bool isWonAmount(const WordView& w, Word& word)
{
    return findWonAmount(w.raw, word.value, word.negative) ||
           ((w.buckets & kWonMarkCharacters) != 0 && findMarkedWonAmount(w.core, word.value, word.negative));
}

bool isTimeWord(const WordView& w, Word&)
{
    const Text core = w.core;
    const std::size_t colon = core.find(u':');
    return !core.empty() && isDigit(core.front()) && colon != Text::npos && colon + 1 < core.size() &&
           isDigit(core[colon - 1]) && isDigit(core[colon + 1]) && allOf(core, isTimeCharacter);
}

bool isDateWord(const WordView& w, Word&)
{
    const Text core = w.core;
    return isDigit(core.front()) && allOf(core, isDateCharacter) && (contains(core, u"/"sv) || contains(core, u"월"sv));
}

bool isPaymentKind(const WordView& w, Word&)
{
    if (!w.pairs.meets(kKindPairs))
        return false;
    const Text core = w.core;
    if (contains(core, u"일시불"sv) || contains(core, u"할부"sv))
        return true;
    const std::size_t months = core.find(u"개월"sv);
    if (months != Text::npos && months > 0 && isDigit(core[months - 1]))
        return true;
    return core == u"체크"sv || core == u"신용"sv || core == u"체크승인"sv || core == u"신용승인"sv;
}

bool isShopLabel(const WordView& w, Word&) { return isHangul(w.core.front()) && equalsAny(w.core, kShopLabels); }
bool isNameLabel(const WordView& w, Word&) { return isHangul(w.core.front()) && equalsAny(w.core, kNameLabels); }
bool isLabel(const WordView& w, Word&)
{
    return (bucketOf(w.core.front()) & kLabelFirst) != 0 && isHangul(w.core.front()) && equalsAny(w.core, kLabels);
}

bool isApprovalWord(const WordView&, Word& word) { return (word.flags & (kSaysApproval | kSaysCancellation)) != 0; }

bool isMaskedName(Text core)
{
    const std::size_t parenthesis = core.find(u'(');
    if (parenthesis != Text::npos)
        core = core.substr(0, parenthesis);
    if (core.size() < 2 || core.size() > 6 || !contains(core, u"*"sv))
        return false;
    bool hangul = false;
    for (const char16_t c : core) {
        if (c == u'*')
            continue;
        if (!isHangul(c))
            return false;
        hangul = true;
    }
    return hangul;
}

bool isNameWord(const WordView& w, Word&)
{
    return (w.buckets & kNameFirst) != 0 && (w.core.ends_with(u"님"sv) || isMaskedName(w.core));
}

bool isKrwMark(const WordView& w, Word&) { return w.core == u"KRW"sv; }

// A currency alone ("USD", "엔") or glued to its amount ("USD89.53", "12.50USD(US", "1.77(US$", "30달러").
bool isCurrency(const WordView& w, Word&)
{
    const Text core = w.core;
    const auto mayStartOne = [](char16_t c) {
        return isUpper(c) || c == u'$' || c == u'엔' || c == u'달' || c == u'유' || c == u'위';
    };
    if (std::none_of(core.begin(), core.end(), mayStartOne))
        return false;
    // Every currency is at most three characters long; one glued to its amount has a digit.
    if (core.size() <= kLongestCurrency && (equalsAny(core, kCurrencies) || core == u"$"sv))
        return true;
    if (!hasDigit(core))
        return false;
    for (const Text currency : kCurrencies) {
        const std::size_t at = core.find(currency);
        if (at == Text::npos)
            continue;
        const std::size_t after = at + currency.size();
        const bool digitBefore = at > 0 && (isDigit(core[at - 1]) || (core[at - 1] == u'(' && at > 1 && isDigit(core[at - 2])));
        const bool digitAfter = after < core.size() && isDigit(core[after]);
        if (digitBefore || (at == 0 && digitAfter))
            return true;
    }
    return false;
}

bool isNumber(const WordView& w, Word& word) { return isPlainNumber(w.core, word.value, word.negative); }

bool isCardNumber(const WordView& w, Word&)
{
    bool mark = false;
    for (const char16_t c : w.core) {
        if (isDigit(c) || c == u'*')
            mark = true;
        else if (c != u'(' && c != u')' && c != u'-')
            return false;
    }
    return mark;
}

// "(JP)", "(US)": the country of an overseas approval; "하나머니", "210P", "적립", "32TOP적립예정".
bool isFiller(const WordView& w, Word&)
{
    if (w.raw.starts_with(u"("sv) && w.core.size() == 2 && isUpper(w.core[0]) && isUpper(w.core[1]))
        return true;
    return w.pairs.meets(kShopTailPairs) && containsAny(w.core, kShopTails);
}

struct WordRule {
    const char* name;
    Kind kind;
    bool (*matches)(const WordView& word, Word& out);
};

// The word rules in precedence order: a word takes the kind of the first rule it meets. Refusals
// come before totals and card names so that "잔액부족" and "KB국민카드1*2*승인거절" are refusals;
// totals before amounts so that "누적1,234원" is never the payment; the card name before the
// approval word so that "KB국민카드1*2*승인" is the header.
constexpr WordRule kWordRules[] = {
    {"refusal", Kind::Refusal, isRefusalWord},       // "승인거절", "승인실패", "미승인", "한도초과"
    {"account", Kind::Notice, isAccountWord},        // "출금", "입금" standing alone
    {"total", Kind::Total, isTotalWord},             // "누적1,234원", "총누적", "한도잔액", "잔여한도"
    {"card name", Kind::Header, isOwnCardName},      // "KB국민카드1*2*승인", "우리(1234)승인"
    {"amount", Kind::Amount, isWonAmount},           // "12,500원", "(-22,900원)", "12,500.00원"
    {"time", Kind::Time, isTimeWord},                // "12:30", "05월09일22:45"
    {"date", Kind::Date, isDateWord},                // "10/05", "05월09일"
    {"payment kind", Kind::PaymentKind, isPaymentKind}, // "일시불", "03개월", "체크"
    {"shop label", Kind::ShopLabel, isShopLabel},    // "사용처", "가맹점"
    {"name label", Kind::NameLabel, isNameLabel},    // "고객명", "손님명"
    {"label", Kind::Label, isLabel},                 // "금액", "거래구분", "승인시각"
    {"approval", Kind::Approval, isApprovalWord},    // "승인", "승인취소", "사용", "자동납부"
    {"name", Kind::Name, isNameWord},                // "홍*동님", "홍*동"
    {"KRW", Kind::KrwMark, isKrwMark},               // "KRW 29,000.00"
    {"currency", Kind::Foreign, isCurrency},         // "USD", "USD89.53", "12.50USD(US)"
    {"number", Kind::Number, isNumber},              // "12,300", "25.99"
    {"card number", Kind::CardNumber, isCardNumber}, // "(1234)", "1*2*"
    {"filler", Kind::Filler, isFiller},              // "(JP)", "하나머니", "적립"
};

// What a word says about the whole text, set before the kind rules (an approval word may also be
// the card name or the amount: "KB국민카드1*2*승인", "부분취소(-22,900원)").
std::uint8_t flagsOf(const WordView& w)
{
    std::uint8_t flags = 0;
    if (!w.keywordSyllable)
        return flags;
    if (w.pairs.meets(kApprovalPairs) && containsAny(w.core, kApprovalWords))
        flags |= kSaysApproval;
    if (w.core == u"사용"sv)
        flags |= kSaysApproval;
    if (w.family && w.family->paymentWordApproves && w.core == u"결제"sv)
        flags |= kSaysApproval;
    if (w.pairs.meets(kCancellationPair) && contains(w.core, u"취소"sv) && hangulMadeOf(w.core, kApprovalPieces))
        flags |= kSaysCancellation;
    if (w.pairs.meets(kCheckPair) && contains(w.core, u"체크"sv))
        flags |= kSaysCheckCard;
    if (w.pairs.meets(kOverseasPair) && contains(w.core, u"해외"sv))
        flags |= kSaysOverseas;
    return flags;
}

// One pass over a word: the buckets of its characters, and whether it has a syllable other than
// "원" (every keyword but the name's "님" has one; most amounts, dates, times, card numbers and
// Latin shop names have none and skip the keyword searches).
WordView viewOf(Text raw, const IssuerFamily* family, bool ownNumber, std::uint64_t nameFirsts)
{
    WordView w{raw, coreOf(raw), {}, 0, family, ownNumber, nameFirsts, false};
    for (const char16_t c : w.core) {
        w.buckets |= bucketOf(c);
        w.keywordSyllable = w.keywordSyllable || (isHangul(c) && c != u'원');
    }
    if (w.keywordSyllable)
        for (std::size_t i = 1; i < w.core.size(); ++i)
            w.pairs.add(w.core[i - 1], w.core[i]);
    return w;
}

// The table walked in its order; unrolled at compile time, so that each rule is inlined as if the
// rules were written out one after the other.
template <std::size_t... Rule>
Kind firstRuleMet(const WordView& w, Word& word, std::index_sequence<Rule...>)
{
    Kind kind = Kind::Residual;
    (void)((kWordRules[Rule].matches(w, word) ? (kind = kWordRules[Rule].kind, true) : false) || ...);
    return kind;
}

Kind kindOf(const WordView& w, Word& word)
{
    if (w.core.empty())
        return Kind::Filler;
    word.flags = flagsOf(w);
    return firstRuleMet(w, word, std::make_index_sequence<std::size(kWordRules)>());
}

// The buckets of the first characters of the family's card names (none without a family).
std::uint64_t nameFirstsOf(const IssuerFamily* family, bool ownNumber)
{
    std::uint64_t buckets = 0;
    if (family) {
        for (const Text name : family->cardNames)
            buckets |= bucketOf(name.front());
        if (ownNumber)
            for (const Text name : family->ownNumberNames)
                buckets |= bucketOf(name.front());
    }
    return buckets;
}

} // namespace

void kindWords(Text text, std::span<Word> words, const IssuerFamily* family, bool ownNumber)
{
    const std::uint64_t nameFirsts = nameFirstsOf(family, ownNumber);
    for (Word& word : words)
        word.kind = kindOf(viewOf(text.substr(word.begin, word.end - word.begin), family, ownNumber, nameFirsts), word);
}

} // namespace approval
