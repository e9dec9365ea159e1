// The brand table file: the copy the build puts beside the programs loads without an error, and
// each kind of bad line is refused with its line number.

#include "categories/BrandTable.h"
#include "categories/ShopName.h"
#include "platform/TextConvert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::string errorsOf(const BrandTableLoad& load)
{
    std::string text;
    for (const auto& error : load.errors)
        text += describe(error) + "\n";
    return text;
}

TEST(BrandTableTest, TheShippedFileBesideTheProgramsLoads)
{
    const auto load = loadBrandTable(brandTablePath());
    EXPECT_EQ(errorsOf(load), "");
    ASSERT_TRUE(load.table.has_value());
    const BrandWord* word = load.table->find(shopMatchText(u"스타벅스"));
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(toUtf8(word->category), "카페·간식");
}

TEST(BrandTableTest, AMissingFileIsAnErrorNamingIt)
{
    const std::string path = (std::filesystem::temp_directory_path() / "quillet-no-such-brands.txt").string();
    const auto load = loadBrandTable(path);
    EXPECT_FALSE(load.table.has_value());
    ASSERT_EQ(load.errors.size(), 1u);
    EXPECT_NE(describe(load.errors[0]).find(path), std::string::npos);
}

TEST(BrandTableTest, CommentsBlankLinesSpacesAndByteOrderMarkAreNotWords)
{
    const auto load = parseBrandTable("\xEF\xBB\xBF# brands\n\n  [카페·간식]  \r\n  스타벅스 \r\n# 이마트\n");
    ASSERT_EQ(errorsOf(load), "");
    ASSERT_EQ(load.table->words().size(), 1u);
    EXPECT_EQ(toUtf8(load.table->words()[0].word), "스타벅스");
    EXPECT_EQ(load.table->words()[0].line, 4);
}

struct BadFileCase {
    const char* name;
    const char* text;
    const char* expectedError;
};

void PrintTo(const BadFileCase& row, std::ostream* out)
{
    *out << row.name;
}

class BadBrandFileTest : public testing::TestWithParam<BadFileCase> { };

TEST_P(BadBrandFileTest, IsRefusedWithItsLine)
{
    const auto& row = GetParam();
    const auto load = parseBrandTable(row.text);
    EXPECT_FALSE(load.table.has_value());
    EXPECT_EQ(errorsOf(load), row.expectedError);
}

const BadFileCase kBadFiles[] = {
    {"WordBeforeSection", "스타벅스\n[카페·간식]\n", "line 1: a word before the first [category] line\n"},
    {"UnknownCategory", "[커피]\n스타벅스\n",
        "line 1: \"커피\" is not one of the default categories\n"
        "line 2: a word before the first [category] line\n"},
    {"UncategorisedIsNoSection", "[미분류]\n", "line 1: \"미분류\" is not one of the default categories\n"},
    {"UnclosedSection", "[카페·간식\n", "line 1: a section is written [category]\n"},
    {"WordOnlyCompanyMark", "[쇼핑]\n(주)\n", "line 2: the word is empty without spaces and company marks\n"},
    {"SameWordTwiceInOtherSpelling", "[카페·간식]\nSTARBUCKS COFFEE\n[식비]\nstarbucks coffee\n",
        "line 4: \"starbucks coffee\" is already on line 2\n"},
    {"BrokenUtf8", "[쇼핑]\n\xED\x95\n", "line 2: not UTF-8 text\n"},
};

INSTANTIATE_TEST_SUITE_P(BadLines, BadBrandFileTest, testing::ValuesIn(kBadFiles),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
