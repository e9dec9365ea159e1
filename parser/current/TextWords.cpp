// Splitting a text into words and the looks at its words that more than one rule asks.

#include "parser/current/TextWords.h"

#include "parser/current/KeywordFilters.h"
#include "parser/current/WordReading.h"
#include "parser/current/WordRules.h"

namespace approval {

namespace {

// Separators besides blanks and line ends, for the slash- and dot-separated layouts
// ("일시불.39,300원.32TOP적립예정.현대오일뱅크", "04/06 23:15/5,080원/누적…/쿠팡", "일시불/ 56,050원/승인/"):
// a '.' or '/' beside a syllable, or after a time. Dates ("10/05"), decimals ("25.99") and Latin
// names ("A/S", "NETFLIX.COM") keep theirs.
bool separatesWords(Text text, std::size_t pos, std::size_t wordBegin)
{
    const char16_t c = text[pos];
    if (c != u'.' && c != u'/')
        return false;
    const bool syllableBefore = pos > 0 && isHangul(text[pos - 1]);
    const bool syllableAfter = pos + 1 < text.size() && isHangul(text[pos + 1]);
    if (syllableBefore || syllableAfter)
        return true;
    return c == u'/' && text.substr(wordBegin, pos - wordBegin).find(u':') != Text::npos;
}

// A running total glued to the shop ("스타벅스누적12,000원"): where the total begins, or npos. One
// pass for the first syllables of the total words, each after a syllable of the shop.
std::size_t gluedTotalAt(Text word)
{
    if (word.size() < 4 || !isHangul(word.front()) || !(word.back() == u'원' || isDigit(word.back())))
        return Text::npos;
    for (std::size_t at = 1; at + 2 < word.size(); ++at) {
        if ((bucketOf(word[at]) & kTotalFamilyFirst) == 0 || !isHangul(word[at - 1]))
            continue;
        for (const Text total : kTotalFamily)
            if (word.substr(at).starts_with(total) && at + total.size() < word.size() && isDigit(word[at + total.size()]))
                return at;
    }
    return Text::npos;
}

// The payment kind glued to the end of a shop's name ("강동밀레니얼점(일시불)", "쿠팡(3개월)"): where its
// bracket begins, or npos.
std::size_t gluedKindAt(Text word)
{
    if (word.size() < 5 || word.back() != u')')
        return Text::npos;
    const std::size_t open = word.rfind(u'(');
    if (open == Text::npos || open == 0 || !isHangul(word[open - 1]))
        return Text::npos;
    const Text inside = word.substr(open + 1, word.size() - open - 2);
    const std::size_t months = inside.find(u"개월"sv);
    const bool kind = inside == u"일시불"sv || (months != Text::npos && months > 0 && isDigit(inside[months - 1]));
    return kind ? open : Text::npos;
}

} // namespace

void TextWords::addWord(std::size_t begin, std::size_t end, std::uint16_t line)
{
    if (count_ < kMaxWords)
        words_[count_++] = Word{static_cast<std::uint16_t>(begin), static_cast<std::uint16_t>(end), line,
                                Kind::Residual, 0, false, 0};
}

void TextWords::split()
{
    std::uint16_t line = 0;
    std::size_t pos = 0;
    while (pos < text_.size() && count_ < kMaxWords) {
        if (text_[pos] == u' ' || text_[pos] == u'\n') {
            line += text_[pos] == u'\n';
            ++pos;
            continue;
        }
        const std::size_t begin = pos;
        while (pos < text_.size()) {
            const char16_t c = text_[pos];
            if (c == u' ' || c == u'\n' || ((c == u'.' || c == u'/') && separatesWords(text_, pos, begin)))
                break;
            ++pos;
        }
        const Text word = text_.substr(begin, pos - begin);
        const std::size_t total = gluedTotalAt(word);
        const std::size_t kind = total == Text::npos ? gluedKindAt(word) : Text::npos;
        if (total != Text::npos) {
            addWord(begin, begin + total, line);
            addWord(begin + total, pos, line);
        } else if (kind != Text::npos) {
            addWord(begin, begin + kind, line);
            addWord(begin + kind, pos, line);
        } else if (pos > begin) {
            addWord(begin, pos, line);
        }
        if (pos < text_.size() && text_[pos] != u' ' && text_[pos] != u'\n')
            ++pos; // a '.' or '/' that separates
    }
}

void TextWords::classify()
{
    kindWords(text_, std::span(words_.data(), count_), family_, ownNumber_);
    wonAfterTheNumber();
    totalTakesItsAmount();
    rewardTakesItsAmount();
    nameLabelTakesTheName();
    currencyClaimsItsNumber();
    productNameJoinsTheHeader();
    barIntroducesTheShop();
}

std::size_t TextWords::nextOnLine(std::size_t index) const
{
    std::size_t next = index + 1;
    while (next < count_ && words_[next].kind == Kind::Filler)
        ++next;
    return next;
}

std::size_t TextWords::firstOf(Kind kind) const
{
    for (std::size_t i = 0; i < count_; ++i)
        if (words_[i].kind == kind)
            return i;
    return count_;
}

std::size_t TextWords::firstResidualFrom(std::size_t first) const
{
    for (std::size_t i = first; i < count_; ++i)
        if (words_[i].kind == Kind::Residual)
            return i;
    return count_;
}

// The words of one line from first on that are all residual, as one text with what stands between
// them ("지에스(GS)25 역삼점", "A/S센터").
Text TextWords::runFrom(std::size_t first) const
{
    if (first >= count_)
        return {};
    std::size_t last = first;
    while (last + 1 < count_ && words_[last + 1].line == words_[first].line &&
           words_[last + 1].kind == Kind::Residual)
        ++last;
    return text_.substr(words_[first].begin, words_[last].end - words_[first].begin);
}

std::size_t TextWords::cardNameOf(const IssuerFamily& family) const
{
    Text rest;
    for (std::size_t i = 0; i < count_; ++i)
        if (namesCardOf(coreOf(textOf(words_[i])), family, rest))
            return i;
    return count_;
}

// The text without its blanks and line ends holds a notice phrase. A phrase is looked for only
// where two characters side by side (blanks skipped) are the first two of one of them.
bool TextWords::noticePhraseAnywhere() const
{
    char16_t previous = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        for (std::size_t c = words_[i].begin; c < words_[i].end; ++c) {
            const char16_t first = previous;
            previous = text_[c];
            if ((bucketOf(first) & kNoticeFirst) != 0 && kNoticePairs.mayHold(first, previous) &&
                noticePhraseFrom(first, i, c))
                return true;
        }
    }
    return false;
}

// A notice phrase begins with first and goes on, blanks skipped, from character c of word i.
bool TextWords::noticePhraseFrom(char16_t first, std::size_t i, std::size_t c) const
{
    std::array<char16_t, kLongestNoticePhrase> window;
    std::size_t n = 0;
    window[n++] = first;
    for (; i < count_ && n < window.size(); ++i, c = i < count_ ? words_[i].begin : 0)
        for (; c < words_[i].end && n < window.size(); ++c)
            window[n++] = text_[c];
    const Text from(window.data(), n);
    for (const Text phrase : kNoticePhrases)
        if (phrase[0] == first && from.starts_with(phrase))
            return true;
    return false;
}

} // namespace approval
