// The two forms of a shop name, on names that card texts really carry (the recognizer's test texts
// and public card texts).

#include "categories/ShopName.h"
#include "platform/TextConvert.h"

#include <gtest/gtest.h>

namespace {

// The match text keeps branch and digits, so a pattern can still tell one branch from another; the
// memory key gives them up, so that branches of one chain share a key.
struct ShopNameCase {
    const char* name;
    std::u16string_view shop;
    std::u16string_view matchText;
    std::u16string_view memoryKey;
};

void PrintTo(const ShopNameCase& row, std::ostream* out)
{
    *out << row.name;
}

class ShopNameTest : public testing::TestWithParam<ShopNameCase> { };

TEST_P(ShopNameTest, GivesBothForms)
{
    const auto& row = GetParam();
    // Both sides are turned into UTF-8 so that a failure prints the names as text.
    EXPECT_EQ(toUtf8(shopMatchText(row.shop)), toUtf8(row.matchText));
    EXPECT_EQ(toUtf8(shopMemoryKey(row.shop)), toUtf8(row.memoryKey));
}

// A branch word ending in 점 leaves the key only after a space or a digit: GS25역삼점 loses 역삼점, then
// 25, and gives GS, while 스타벅스강남점 stays whole because nothing marks where the branch begins. The
// key can therefore not be cut from the match text, where the spaces are already gone. A name of
// digits alone has an empty key.
const ShopNameCase kCases[] = {
    {"PlainName", u"스타벅스", u"스타벅스", u"스타벅스"},
    {"BranchAfterSpace", u"세븐일레븐 별나라점", u"세븐일레븐별나라점", u"세븐일레븐"},
    {"BranchAfterSpaceTwoSyllables", u"이마트 성수점", u"이마트성수점", u"이마트"},
    {"BranchGluedToDigits", u"GS25역삼점", u"GS25역삼점", u"GS"},
    {"BranchGluedToDigitsSpaced", u"GS25 역삼점", u"GS25역삼점", u"GS"},
    {"BranchGluedToHangulStays", u"스타벅스강남점", u"스타벅스강남점", u"스타벅스강남점"},
    {"PlaceWithoutJeomStays", u"이디야 강남", u"이디야강남", u"이디야강남"},
    {"NameThatIsOnlyJeomWordStays", u"상점", u"상점", u"상점"},
    {"CompanyMarkBefore", u"(주)인터파크INT", u"인터파크INT", u"인터파크INT"},
    {"CompanyMarkFullWidth", u"（주）인터파크", u"인터파크", u"인터파크"},
    {"CompanyMarkCircled", u"㈜마이리얼트립", u"마이리얼트립", u"마이리얼트립"},
    {"CompanyWordAfter", u"롯데쇼핑주식회사", u"롯데쇼핑", u"롯데쇼핑"},
    {"LatinCaseAndSpaces", u"Starbucks Coffee", u"STARBUCKSCOFFEE", u"STARBUCKSCOFFEE"},
    {"FullWidthLatin", u"ＳＴＡＲＢＵＣＫＳ", u"STARBUCKS", u"STARBUCKS"},
    {"TillNumber", u"olleh-139770", u"OLLEH-139770", u"OLLEH-"},
    {"DigitsInsideName", u"카카오_택시_0", u"카카오_택시_0", u"카카오_택시_"},
    {"Empty", u"", u"", u""},
    {"OnlyDigits", u"1234", u"1234", u""},
};

INSTANTIATE_TEST_SUITE_P(CardTextShops, ShopNameTest, testing::ValuesIn(kCases),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
