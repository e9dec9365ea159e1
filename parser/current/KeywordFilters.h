#pragma once
// Cheap first looks at a word's characters, so that most words skip the keyword searches: which
// 64-way buckets its characters fall in, and which pairs of characters stand side by side.

#include "parser/current/ApprovalVocabulary.h"

#include <cstdint>

namespace approval {

// ---------------------------------------------------------------------------------------------
// Cheap first looks before the keyword searches
// ---------------------------------------------------------------------------------------------

// Each character falls into one of 64 buckets; a word can hold a keyword only if it has a
// character in the bucket of the keyword's first one.
constexpr std::uint64_t bucketOf(char16_t c) { return std::uint64_t{1} << (c & 63); }

template <std::size_t N>
constexpr std::uint64_t firstCharacters(const Text (&words)[N])
{
    std::uint64_t buckets = 0;
    for (const Text word : words)
        buckets |= bucketOf(word.front());
    return buckets;
}

// A word holds a keyword only if it has the keyword's first two characters side by side.
class CharacterPairs {
public:
    constexpr void add(char16_t first, char16_t second)
    {
        const unsigned bucket = (first * 31u + second) & 255u;
        bits_[bucket >> 6] |= std::uint64_t{1} << (bucket & 63);
    }
    constexpr void addLeading(Text keyword) { add(keyword[0], keyword[1]); }
    constexpr bool meets(const CharacterPairs& other) const
    {
        return ((bits_[0] & other.bits_[0]) | (bits_[1] & other.bits_[1]) | (bits_[2] & other.bits_[2]) |
                (bits_[3] & other.bits_[3])) != 0;
    }

private:
    std::uint64_t bits_[4] = {};
};

// The leading pairs of a table of phrases, for testing one pair of a text at a time: two tables of
// 256 bits under two different mixes, so that a pair of no phrase seldom passes both.
class PairSet {
public:
    template <std::size_t N>
    constexpr explicit PairSet(const Text (&phrases)[N])
    {
        for (const Text phrase : phrases) {
            set(first_, mixFirst(phrase[0], phrase[1]));
            set(second_, mixSecond(phrase[0], phrase[1]));
        }
    }
    constexpr bool mayHold(char16_t first, char16_t second) const
    {
        return has(first_, mixFirst(first, second)) && has(second_, mixSecond(first, second));
    }

private:
    static constexpr unsigned mixFirst(char16_t a, char16_t b) { return (a * 31u + b) & 255u; }
    static constexpr unsigned mixSecond(char16_t a, char16_t b) { return ((a ^ (b << 3)) * 2654435761u) >> 24; }
    static constexpr void set(std::uint64_t (&bits)[4], unsigned bit) { bits[bit >> 6] |= std::uint64_t{1} << (bit & 63); }
    static constexpr bool has(const std::uint64_t (&bits)[4], unsigned bit)
    {
        return (bits[bit >> 6] >> (bit & 63)) & 1u;
    }
    std::uint64_t first_[4] = {};
    std::uint64_t second_[4] = {};
};

template <std::size_t N>
constexpr CharacterPairs leadingPairs(const Text (&keywords)[N])
{
    CharacterPairs pairs;
    for (const Text keyword : keywords)
        pairs.addLeading(keyword);
    return pairs;
}

constexpr CharacterPairs leadingPair(Text keyword)
{
    CharacterPairs pairs;
    pairs.addLeading(keyword);
    return pairs;
}

template <std::size_t N>
constexpr CharacterPairs refusalPairs(const Text (&strong)[N])
{
    CharacterPairs pairs = leadingPairs(strong);
    for (const Text weak : kWeakRefusals)
        pairs.addLeading(weak);
    return pairs;
}

constexpr Text kKindWords[] = {u"일시불", u"할부", u"개월", u"체크", u"신용"};

constexpr std::uint64_t kTotalFamilyFirst = firstCharacters(kTotalFamily);
constexpr PairSet kNoticePairs(kNoticePhrases);
constexpr std::uint64_t kNoticeFirst = firstCharacters(kNoticePhrases);
constexpr CharacterPairs kRefusalPairs = refusalPairs(kStrongRefusals);
constexpr std::uint64_t kRefusalFirst = firstCharacters(kStrongRefusals) | firstCharacters(kWeakRefusals);
constexpr std::uint64_t kTotalFirst = firstCharacters(kTotalPieces);
constexpr CharacterPairs kKindPairs = leadingPairs(kKindWords);
constexpr CharacterPairs kApprovalPairs = leadingPairs(kApprovalWords);
constexpr CharacterPairs kCancellationPair = leadingPair(u"취소"sv);
constexpr CharacterPairs kCheckPair = leadingPair(u"체크"sv);
constexpr CharacterPairs kOverseasPair = leadingPair(u"해외"sv);
constexpr CharacterPairs kShopTailPairs = leadingPairs(kShopTails);
constexpr std::uint64_t kNameFirst = bucketOf(u'님') | bucketOf(u'*');
constexpr std::uint64_t kAccountFirst = firstCharacters(kAccountWords);
constexpr std::uint64_t kLabelFirst = firstCharacters(kLabels);
// The characters that mark an amount in won without "원" ("KRW12,000", "₩7,100", "￦7,100").
constexpr std::uint64_t kWonMarkCharacters = bucketOf(u'K') | bucketOf(u'\u20A9') | bucketOf(u'\uFFE6');

} // namespace approval
