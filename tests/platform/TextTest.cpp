#include "platform/FixedText.h"
#include "platform/ModuleDirectory.h"
#include "platform/TextConvert.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

TEST(FixedText, CutsAtWidthLessOneAndAlwaysTerminates)
{
    struct Field {
        char16_t text[6];
        char16_t guard[2];
    } field;
    field.guard[0] = u'G';
    field.guard[1] = u'G';

    copyText(field.text, u"abcdefghij");
    EXPECT_EQ(textOf(field.text), u"abcde");
    EXPECT_EQ(field.text[5], u'\0');
    EXPECT_EQ(field.guard[0], u'G');

    copyText(field.text, u"ab");
    EXPECT_EQ(textOf(field.text), u"ab");
    copyText(field.text, u"");
    EXPECT_EQ(textOf(field.text), u"");
}

// A field that its writer filled to the last unit without a terminator ends at its width, whatever
// follows it in the record; a text that is no field ends at its terminator.
TEST(FixedText, AFieldWithoutTerminatorEndsAtItsWidth)
{
    struct Record {
        char16_t text[4];
        char16_t next[4];
    } record{{u'a', u'b', u'c', u'd'}, {u'x', u'y', u'z', u'\0'}};
    const Record& constant = record;
    EXPECT_EQ(textOf(record.text), u"abcd");
    EXPECT_EQ(textOf(constant.text), u"abcd");
    const char16_t* pointer = record.next;
    EXPECT_EQ(textOf(pointer), u"xyz");
    EXPECT_EQ(textOf(static_cast<const char16_t*>(nullptr)), u"");
}

TEST(TextConvert, RoundTripsKoreanAndSupplementaryCharacters)
{
    const std::string utf8 = "[KB카드] 스타벅스 5,000원 😀";
    EXPECT_EQ(toUtf8(toUtf16(utf8)), utf8);
    EXPECT_EQ(toUtf16("카드"), u"카드");
}

TEST(TextConvert, MalformedInputBecomesReplacementCharacters)
{
    EXPECT_EQ(toUtf16("a\xff" "b"), u"a\uFFFDb");
    EXPECT_EQ(toUtf16("\xe1\x80"), u"\uFFFD\uFFFD");
    const char16_t lone[] = {u'x', 0xD800, u'y', 0};
    EXPECT_EQ(toUtf8(lone), "x\xEF\xBF\xBDy");
}

// UTF-8 the decoder must refuse: every byte that is not part of a well-formed sequence becomes one
// U+FFFD, and what follows it is read as it stands. A decoder that only masks bits would turn an
// overlong "/" into a real one, an encoded surrogate into half a pair, or read past a cut sequence.
struct Utf8Row {
    const char* name;
    std::string_view utf8;
    std::u16string_view utf16;
};

class Utf8Decoding : public testing::TestWithParam<Utf8Row> {};

TEST_P(Utf8Decoding, GivesTheCharactersOrOneReplacementPerBadByte)
{
    EXPECT_EQ(toUtf16(GetParam().utf8), GetParam().utf16);
}

using namespace std::string_view_literals;

INSTANTIATE_TEST_SUITE_P(
    Rows, Utf8Decoding,
    testing::Values(
        // Well-formed edges.
        Utf8Row{"NulIsACharacter", "a\0b"sv, u"a\0b"sv},
        Utf8Row{"LargestTwoByte", "\xDF\xBF", u"\u07FF"},
        Utf8Row{"LastBeforeTheSurrogates", "\xED\x9F\xBF", u"\uD7FF"},
        Utf8Row{"FirstAfterTheSurrogates", "\xEE\x80\x80", u"\uE000"},
        Utf8Row{"LargestThreeByte", "\xEF\xBF\xBF", u"\uFFFF"},
        Utf8Row{"SmallestFourByte", "\xF0\x90\x80\x80", u"\U00010000"},
        Utf8Row{"LargestCodePoint", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        // Overlong forms.
        Utf8Row{"OverlongSlashInTwoBytes", "a\xC0\xAF" "b", u"a\uFFFD\uFFFDb"},
        Utf8Row{"OverlongNul", "\xC0\x80", u"\uFFFD\uFFFD"},
        Utf8Row{"OverlongLargestOneByte", "\xC1\xBF", u"\uFFFD\uFFFD"},
        Utf8Row{"OverlongSlashInThreeBytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        Utf8Row{"OverlongLargestTwoByteInThree", "\xE0\x9F\xBF", u"\uFFFD\uFFFD\uFFFD"},
        Utf8Row{"OverlongLargestThreeByteInFour", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        // Encoded surrogates: never half a pair in the result.
        Utf8Row{"EncodedHighSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        Utf8Row{"EncodedLowSurrogate", "x\xED\xBF\xBFy", u"x\uFFFD\uFFFD\uFFFDy"},
        Utf8Row{"EncodedSurrogatePair", "\xED\xA0\xBD\xED\xB8\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        // Past U+10FFFF.
        Utf8Row{"FirstPastTheLast", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        Utf8Row{"LeadF5", "\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        Utf8Row{"FiveByteForm", "\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        Utf8Row{"SixByteForm", "\xFC\x84\x80\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        // Cut 4-byte sequences: the end of the text or the next character comes early.
        Utf8Row{"FourByteCutAtTheEndAfterThree", "\xF0\x9F\x98", u"\uFFFD\uFFFD\uFFFD"},
        Utf8Row{"FourByteCutAtTheEndAfterOne", "ok\xF0", u"ok\uFFFD"},
        Utf8Row{"FourByteCutByALetter", "\xF0\x9F\x98" "A", u"\uFFFD\uFFFD\uFFFDA"},
        Utf8Row{"FourByteCutByHangul", "\xF0\x9F\xEA\xB0\x80", u"\uFFFD\uFFFD\uAC00"},
        Utf8Row{"FourByteCutByAnotherFourByte", "\xF0\x9F\xF0\x9F\x98\x80", u"\uFFFD\uFFFD\U0001F600"},
        Utf8Row{"LoneContinuationBytes", "\x80\xBF", u"\uFFFD\uFFFD"}),
    [](const testing::TestParamInfo<Utf8Row>& info) { return std::string(info.param.name); });

TEST(ModuleDirectory, TheDirectoryIsEverythingBeforeTheLastSeparator)
{
    EXPECT_EQ(directoryOf(u"/opt/quillet/QuilletBook"), u"/opt/quillet");
    EXPECT_EQ(directoryOf(u"/QuilletBook"), u"");
    EXPECT_EQ(joinModulePath(directoryOf(u"/QuilletBook"), u"data.db"), u"/data.db");
    EXPECT_EQ(joinModulePath(u"/opt/quillet", u"data.db"), u"/opt/quillet/data.db");
}

TEST(ModuleDirectory, TheRunningProgramsDirectoryHoldsTheProgram)
{
    const std::u16string dir = GetModuleDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_NE(dir.back(), u'/');
    EXPECT_TRUE(modulePath(u"platform_tests").starts_with(dir));
}
