// "Why this category?" for an answer of each stage, over a small brand table whose lines are known.

#include "categories/CategoryReason.h"
#include "platform/TextConvert.h"

#include <gtest/gtest.h>

namespace {

struct ReasonCase {
    const char* name;
    std::u16string_view shop;
    const char* reason;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the row type.
void PrintTo(const ReasonCase& row, std::ostream* out)
{
    *out << row.name;
}

class CategoryReasonTest : public testing::TestWithParam<ReasonCase> { };

TEST_P(CategoryReasonTest, NamesTheStageAndWhatAnswered)
{
    auto brands = parseBrandTable("# delivery\n[배달]\n배달의민족\n쿠팡이츠\n");
    ASSERT_TRUE(brands.table.has_value());
    std::string error;
    const auto categoriser = Categoriser::make({{3, ShopCondition::Contains, u"회사식당", {}, {}, u"식비"}},
        {{u"스타벅스 역삼점", u"문화·여가"}}, *std::move(brands.table), &error);
    ASSERT_TRUE(categoriser.has_value()) << error;
    const auto answer = categoriser->categorise({GetParam().shop, 4, 8000});
    EXPECT_EQ(toUtf8(whyThisCategory(answer)), GetParam().reason);
}

// The remembered shop is 스타벅스 역삼점, yet 스타벅스 강남점 is answered from it: both lose their branch word
// and meet at 스타벅스, the text the reason shows.
const ReasonCase kReasons[] = {
    {"Rule", u"본사 회사식당", "규칙: 가맹점 포함 (규칙 3)"},
    {"ShopMemory", u"스타벅스 강남점", "가맹점 기억: 스타벅스"},
    {"BrandTable", u"쿠팡이츠", "브랜드 표: 쿠팡이츠 (4행)"},
    {"Nothing", u"동상이몽", "미분류"},
};

INSTANTIATE_TEST_SUITE_P(Stages, CategoryReasonTest, testing::ValuesIn(kReasons),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
