// The user's wildcard patterns over shop names in their match form.

#include "categories/ShopPattern.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PatternCase {
    const char* name;
    std::u16string_view pattern;
    std::u16string_view text;
    bool matches;
};

void PrintTo(const PatternCase& row, std::ostream* out)
{
    *out << row.name;
}

class ShopPatternTest : public testing::TestWithParam<PatternCase> { };

TEST_P(ShopPatternTest, MatchesAsTheRowSays)
{
    const auto& row = GetParam();
    EXPECT_EQ(matchesShopPattern(row.pattern, row.text), row.matches);
}

const PatternCase kCases[] = {
    {"TrailingStar", u"스타벅스*", u"스타벅스강남", true},
    {"TrailingStarNeedsThePrefix", u"벅스*", u"스타벅스강남", false},
    {"StarBothSides", u"*택시*", u"카카오_택시_0", true},
    {"StarMatchesNothing", u"스타벅스*", u"스타벅스", true},
    {"QuestionIsOneCharacter", u"GS2?역삼점", u"GS25역삼점", true},
    {"QuestionIsNotNone", u"GS25?역삼점", u"GS25역삼점", false},
    {"WholeTextWithoutStar", u"이마트", u"이마트트레이더스", false},
    {"StarBacktracks", u"*점*점", u"이마트성수점본점", true},
    {"LiteralStarInTextMatchedByStar", u"EXAMPLE*", u"EXAMPLE*SUBSCRIPTION", true},
    {"EmptyPatternOnlyEmptyText", u"", u"", true},
    {"EmptyPatternRefusesText", u"", u"이마트", false},
};

INSTANTIATE_TEST_SUITE_P(Patterns, ShopPatternTest, testing::ValuesIn(kCases),
    [](const auto& info) { return std::string(info.param.name); });

// Many stars over a long text that never matches: the greedy matcher stays linear enough that a
// pattern typed by a user cannot hang the store.
TEST(ShopPatternTest, ManyStarsOverALongTextAnswerQuickly)
{
    const std::u16string text(20000, u'가');
    EXPECT_FALSE(matchesShopPattern(u"*가*가*가*가*가*가*가*나", text));
}

} // namespace
