/*
 * Fixes the rules of the word splitter, on which reading a message by word position depends. It
 * covers which characters separate words, how many words are kept, what an absent position gives
 * and where a long word is cut.
 */
#include "parser/CardSmsParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::u16string> wordsOf(std::u16string_view text, std::size_t wanted)
{
    const MessageWords words = splitWords(text, wanted);
    std::vector<std::u16string> result;
    // The size counts the words found, not the number wanted, so an empty text gives an empty
    // list.
    for (std::size_t i = 0; i < words.size(); ++i)
        result.emplace_back(words[i]);
    return result;
}

using Words = std::vector<std::u16string>;

TEST(SplitWords, SixWhiteSpaceCharactersSeparateWordsAndNothingElse)
{
    EXPECT_EQ(wordsOf(u"  a\tb\rc\nd\ve\ff  g", 8), (Words{u"a", u"b", u"c", u"d", u"e", u"f", u"g"}));
    // The ideographic space, the no-break space and punctuation are part of a word.
    EXPECT_EQ(wordsOf(u"스타\u3000벅스 5,000\u00A0원 a-b", 8), (Words{u"스타\u3000벅스", u"5,000\u00A0원", u"a-b"}));
    EXPECT_EQ(wordsOf(u"", 8), Words{});
    EXPECT_EQ(wordsOf(u" \t\r\n", 8), Words{});
}

TEST(SplitWords, OnlyTheWantedNumberOfWordsIsTaken)
{
    const std::u16string_view text = u"w0 w1 w2 w3 w4 w5 w6 w7 w8 w9";
    EXPECT_EQ(wordsOf(text, 6), (Words{u"w0", u"w1", u"w2", u"w3", u"w4", u"w5"}));
    EXPECT_EQ(wordsOf(text, 8).size(), 8u);
    // Asking for more than kMaxWords is allowed and gives just that many, although the text holds
    // ten.
    EXPECT_EQ(wordsOf(text, 20).size(), kMaxWords);
}

TEST(SplitWords, MissingPositionsAreEmpty)
{
    const MessageWords words = splitWords(u"a b", 7);
    EXPECT_EQ(words[1], u"b");
    EXPECT_EQ(words[2], u"");
    EXPECT_EQ(words[6], u"");
    // Even an index far beyond the wanted count reads as empty, so a caller can look at a fixed
    // position without checking the size first.
    EXPECT_EQ(words[100], u"");
}

TEST(SplitWords, ALongWordKeepsItsFirst99CharactersAndLosesTheRest)
{
    const std::u16string long99(99, u'가');
    // Two different letters tell the kept 99 characters from the 51 that must vanish.
    const std::u16string long150 = std::u16string(99, u'나') + std::u16string(51, u'다');
    EXPECT_EQ(wordsOf(long99 + u" x", 8), (Words{long99, u"x"}));
    // The cut-off tail is dropped; it does not become the next word.
    EXPECT_EQ(wordsOf(u"a " + long150 + u" b c", 3), (Words{u"a", std::u16string(99, u'나'), u"b"}));
}

} // namespace
