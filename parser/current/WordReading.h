#pragma once
// Reading one word: its core without brackets, its digits and amount in won, dates and times, and
// whether it begins with a card name of a family. Small and called for every word, so inline.

#include "parser/current/ApprovalVocabulary.h"
#include "parser/current/IssuerFamily.h"
#include "parser/current/KeywordFilters.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace approval {

inline bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
inline bool isHangul(char16_t c) { return c >= 0xAC00 && c <= 0xD7A3; }
inline bool isUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
inline bool isAsciiLetter(char16_t c) { return isUpper(c) || (c >= u'a' && c <= u'z'); }

inline bool contains(Text word, Text part) { return word.find(part) != Text::npos; }

template <std::size_t N>
bool containsAny(Text word, const Text (&parts)[N])
{
    for (const Text part : parts)
        if (contains(word, part))
            return true;
    return false;
}

template <std::size_t N>
bool equalsAny(Text word, const Text (&parts)[N])
{
    for (const Text part : parts)
        if (word == part)
            return true;
    return false;
}

template <std::size_t N>
bool startsWithAny(Text word, const Text (&parts)[N])
{
    for (const Text part : parts)
        if (word.starts_with(part))
            return true;
    return false;
}

// The length of the piece of the table that begins word at pos, or 0.
template <std::size_t N>
std::size_t pieceAt(Text word, std::size_t pos, const Text (&pieces)[N])
{
    for (const Text piece : pieces)
        if (word.substr(pos).starts_with(piece))
            return piece.size();
    return 0;
}

// Whether every Hangul syllable of the word belongs to one of the pieces (other characters, digits,
// brackets and signs, pass).
template <std::size_t N>
bool hangulMadeOf(Text word, const Text (&pieces)[N])
{
    std::size_t pos = 0;
    while (pos < word.size()) {
        if (!isHangul(word[pos])) {
            ++pos;
            continue;
        }
        const std::size_t length = pieceAt(word, pos, pieces);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

inline bool hasDigit(Text word)
{
    return std::any_of(word.begin(), word.end(), isDigit);
}

// The word without the brackets and punctuation around it, for comparing with known words.
inline bool isLeadingMark(char16_t c)
{
    switch (c) {
    case u'[': case u'(': case u'<': case u'*': case u'·': case u'●': case u'|': case u'"': case u'\'':
    case u'\u30FB': case u'•': case u'→':
        return true;
    default:
        return false;
    }
}

inline bool isTrailingMark(char16_t c)
{
    switch (c) {
    case u']': case u')': case u'>': case u',': case u'.': case u'·': case u'/': case u':': case u'|': case u'"':
    case u'\'':
        return true;
    default:
        return false;
    }
}

inline Text coreOf(Text word)
{
    while (!word.empty() && isLeadingMark(word.front()))
        word.remove_prefix(1);
    while (!word.empty() && isTrailingMark(word.back()))
        word.remove_suffix(1);
    return word;
}

// Digits with thousands commas from pos on, and an optional decimal part that is not read
// ("12,500.00" is 12500). Gives the position after the number; the value stops growing once past
// the 32-bit range.
inline std::size_t readDigits(Text word, std::size_t pos, std::int64_t& value)
{
    value = 0;
    while (pos < word.size() && (isDigit(word[pos]) || (word[pos] == u',' && pos > 0 && isDigit(word[pos - 1])))) {
        if (word[pos] != u',')
            value = std::min(value * 10 + (word[pos] - u'0'), kAmountLimit + 1);
        ++pos;
    }
    if (pos + 1 < word.size() && word[pos] == u'.' && isDigit(word[pos + 1])) {
        ++pos;
        while (pos < word.size() && isDigit(word[pos]))
            ++pos;
    }
    return pos;
}

// The first amount in won of a word: digits (with commas, and decimals of won as in "12,500.00원")
// right before "원", a minus sign before them making it negative.
inline bool findWonAmount(Text word, std::int64_t& value, bool& negative)
{
    for (std::size_t won = 1; won < word.size(); ++won) {
        if (word[won] != u'원' || !isDigit(word[won - 1]))
            continue;
        std::size_t start = won;
        while (start > 0 && (isDigit(word[start - 1]) || word[start - 1] == u',' || word[start - 1] == u'.'))
            --start;
        while (start < won && !isDigit(word[start]))
            ++start;
        readDigits(word, start, value);
        negative = start > 0 && word[start - 1] == u'-';
        return true;
    }
    return false;
}

// An amount in won marked by its currency instead of "원": "KRW12,000", "₩7,100", "12,000KRW".
inline bool findMarkedWonAmount(Text core, std::int64_t& value, bool& negative)
{
    negative = false;
    for (const Text mark : {u"KRW"sv, u"\u20A9"sv, u"\uFFE6"sv}) {
        if (core.starts_with(mark) && core.size() > mark.size() && isDigit(core[mark.size()]))
            return readDigits(core, mark.size(), value) == core.size();
        if (core.ends_with(mark) && core.size() > mark.size() && isDigit(core.front()))
            return readDigits(core, 0, value) == core.size() - mark.size();
    }
    return false;
}

// A number without a unit: "12,300", "25.99", "-45,700".
inline bool isPlainNumber(Text core, std::int64_t& value, bool& negative)
{
    negative = !core.empty() && core.front() == u'-';
    const std::size_t start = negative ? 1 : 0;
    if (start >= core.size() || !isDigit(core[start]))
        return false;
    return readDigits(core, start, value) == core.size();
}

inline bool allOf(Text core, bool (*allowed)(char16_t))
{
    return std::all_of(core.begin(), core.end(), allowed);
}

inline bool isDateCharacter(char16_t c)
{
    return isDigit(c) || c == u'/' || c == u'.' || c == u'-' || c == u'년' || c == u'월' || c == u'일';
}

inline bool isTimeCharacter(char16_t c) { return isDateCharacter(c) || c == u':'; }

// A card name of the family at the start of the word, masked characters of the word skipped
// ("KB*_카드" is "KB카드"); the length of the word it covers, or 0.
inline std::size_t cardNameLength(Text core, Text name)
{
    if (core.empty() || core.front() != name.front())
        return 0;
    if (core.starts_with(name))
        return name.size();
    std::size_t pos = 0;
    std::size_t matched = 0;
    while (matched < name.size() && pos < core.size()) {
        if (matched > 0 && (core[pos] == u'*' || core[pos] == u'_')) {
            ++pos;
            continue;
        }
        if (core[pos] != name[matched])
            return 0;
        ++pos;
        ++matched;
    }
    return matched == name.size() ? pos : 0;
}

// A product name between the card name and "카드" ("삼성가족카드", "현대대한항공카드"): letters only.
inline bool isProductThenCard(Text rest)
{
    const std::size_t card = rest.find(u"카드"sv);
    if (card == Text::npos || card == 0)
        return false;
    for (std::size_t i = 0; i < card; ++i)
        if (!isHangul(rest[i]) && !isAsciiLetter(rest[i]))
            return false;
    return true;
}

// A word that begins with one of the family's card names followed by a card number, a bracket,
// the end of the word, a header continuation or a product name and "카드" ("KB국민카드1*2*승인",
// "우리(1234)승인", "현대카드M", "삼성가족카드"). "롯데마트" and "현대백화점" begin with a family's
// name but are shops. Gives the rest of the word after the card name, through rest.
inline bool namesCardIn(Text core, std::span<const Text> names, Text& rest)
{
    if (core.empty())
        return false;
    for (const Text name : names) {
        const std::size_t length = cardNameLength(core, name);
        if (length == 0)
            continue;
        rest = core.substr(length);
        if (rest.empty())
            return true;
        const char16_t next = rest.front();
        if (isDigit(next) || next == u'*' || next == u'(' || next == u'[' || next == u']' || next == u')' ||
            next == u'-' || next == u'.' || next == u'_' || startsWithAny(rest, kHeaderContinuations) ||
            isProductThenCard(rest))
            return true;
        if (name.ends_with(u"카드"sv) && isAsciiLetter(next))
            return true;
    }
    return false;
}

inline bool namesCardOf(Text core, const IssuerFamily& family, Text& rest)
{
    return namesCardIn(core, family.cardNames, rest);
}

} // namespace approval
