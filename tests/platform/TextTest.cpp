#include "platform/FixedText.h"
#include "platform/ModuleDirectory.h"
#include "platform/TextConvert.h"

#include <gtest/gtest.h>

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
