/*
 * Checks how the amount of a card text becomes a 32-bit number. readAmount first holds a word
 * against a rule about "원" and then reads the number; readAmountText does the reading alone. Each
 * output starts at a marker value, so a refusal that writes to it is caught. Text without digits
 * is accepted as 0, while a number beyond 32 bits is refused and traced.
 */
#include "parser/CardSmsParser.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// No accepted row expects this value, so finding it afterwards means that nothing was written.
// Zero could not serve, since it is a valid result.
constexpr std::int32_t kUntouched = 424242;

struct AmountCase {
    std::u16string_view word;
    AmountRule rule;
    bool accepted;
    std::int32_t amount; // kUntouched when a rejection must leave the amount alone
};

TEST(ReadAmount, EachRuleChecksTheWordThenReadsTheNumber)
{
    using enum AmountRule;
    // The rule changes the result and not just the acceptance: cutting at the first "원" makes
    // "5원3" 5, while removing it makes "1원2" 12. "GS25" under NoCheck gives 0 because reading
    // stops at the "G".
    const AmountCase cases[] = {
        {u"1,000원", EndsWithWon, true, 1000},
        {u"1,234,567원", EndsWithWon, true, 1234567},
        {u"원", EndsWithWon, true, 0},
        {u"1,000", EndsWithWon, false, kUntouched},
        {u"1,000원x", EndsWithWon, false, kUntouched},
        {u"", EndsWithWon, false, kUntouched},

        {u"12,000원(누적34,000)", ContainsWonCut, true, 12000},
        {u"5원3", ContainsWonCut, true, 5}, // the part after the first "원" never counts
        {u"원5000", ContainsWonCut, true, 0},
        {u"5000", ContainsWonCut, false, kUntouched},

        {u"15,000원(누적20,000원)", ContainsWon, true, 15000},
        {u"1원2", ContainsWon, true, 12}, // "원" is removed before the number is read
        {u"15000", ContainsWon, false, kUntouched},

        {u"4500", NoCheck, true, 4500},
        {u"4,500원", NoCheck, true, 4500},
        {u"", NoCheck, true, 0},
        {u"GS25", NoCheck, true, 0},
    };
    for (const AmountCase& c : cases) {
        std::int32_t amount = kUntouched;
        EXPECT_EQ(readAmount(c.word, c.rule, amount), c.accepted) << testing::PrintToString(std::u16string(c.word));
        EXPECT_EQ(amount, c.amount) << testing::PrintToString(std::u16string(c.word));
    }
}

TEST(ReadAmountText, ReadsLikeAPercentDConversionAfterCommasAndWonAreRemoved)
{
    // Reading stops at the first character that is no digit, so "12abc34" gives 12. The value is
    // limited, not the number of digits: the long row of zeros before 12 is fine.
    const struct {
        std::u16string_view text;
        std::int32_t amount;
    } cases[] = {
        {u"12", 12},
        {u" \t12", 12},
        {u"+7", 7},
        {u"-3,000원", -3000},
        {u",-,5", -5},     // the commas go first, so the sign meets the digit
        {u"원 5", 5},
        {u"- 5", 0},       // no blank between sign and digits
        {u"12abc34", 12},
        {u"1 2", 1},
        {u"원,원", 0},
        {u"", 0},
        {u"-", 0},
        {u"0000000000000000012", 12},
        {u"2,147,483,647", INT_MAX},
        {u"-2,147,483,648", INT_MIN},
        {u"\u3000" u"12", 0}, // the ideographic space is not white space here
    };
    for (const auto& c : cases) {
        std::int32_t amount = kUntouched;
        EXPECT_TRUE(readAmountText(c.text, amount)) << testing::PrintToString(std::u16string(c.text));
        EXPECT_EQ(amount, c.amount) << testing::PrintToString(std::u16string(c.text));
    }
}

TEST(ReadAmountText, DigitsBeyond32BitsRejectWithATraceLine)
{
    // The first two lie one step outside the range at either end. 4294967296 is 2 to the 32nd and
    // would come out as 0 if it were simply cut to 32 bits.
    const std::u16string_view tooLarge[] = {
        u"2,147,483,648원", u"-2,147,483,649", u"99999999999999999999999999999999", u"4294967296",
    };
    for (const std::u16string_view text : tooLarge) {
        TraceCapture capture;
        std::int32_t amount = kUntouched;
        EXPECT_FALSE(readAmountText(text, amount));
        EXPECT_EQ(amount, kUntouched);
        // Exactly one line, quoting the text as it was given, with its commas and "원".
        EXPECT_EQ(capture.lines(), std::vector<std::u16string>{u"amount out of range: " + std::u16string(text)});
    }
}

} // namespace
