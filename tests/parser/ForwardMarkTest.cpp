#include "parser/CardSmsParser.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(StripForwardMark, RemovesOnlyAMarkAtTheVeryEnd)
{
    const struct {
        std::u16string_view text;
        std::u16string_view expected;
    } cases[] = {
        {u"사용", u"사용"},
        {u"사용[FW]", u"사용"},
        {u"사용[FW]\n", u"사용"},          // the mark and one more character
        {u"사용[FW] ", u"사용"},
        {u"사용[FW]\r\n", u"사용[FW]\r\n"}, // two more characters: left alone
        {u"사용[FW][FW]", u"사용[FW]"},     // only the last of two goes
        {u"사용[FW][FW]\n", u"사용[FW]"},
        {u"[FW][FW]", u""},
        {u"[FW]", u""},
        {u"[FW]x", u""},
        {u"[FW]사용", u"[FW]사용"},         // a mark anywhere else stays
        {u"사용[fw]", u"사용[fw]"},
        {u"FW]", u"FW]"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        TraceCapture capture;
        EXPECT_EQ(stripForwardMark(c.text), c.expected) << testing::PrintToString(std::u16string(c.text));
        // The trace shows the result, whether anything was removed or not.
        EXPECT_EQ(capture.raw(), u"[FW]:" + std::u16string(c.expected) + u"\r\n");
    }
}

TEST(StripForwardMark, TheLongestBodyStillFitsTheTraceLine)
{
    const std::u16string body(199, u'가');
    TraceCapture capture;
    stripForwardMark(body);
    EXPECT_EQ(capture.raw(), u"[FW]:" + body + u"\r\n");
}

} // namespace
