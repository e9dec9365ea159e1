#include "platform/DebugTrace.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

TEST(DebugTrace, FormatsPatternsAsTheProgramsUseThem)
{
    TraceCapture capture;
    DebugTrace(u"%02d/%02d/%02d %02d:%02d:%02d", 2010, 3, 2, 13, 5, 24);
    DebugTrace(u"[%s] %s)", u"[ERROR:insert]", std::u16string(u"database is locked"));
    DebugTrace(u"%s: %d\r\n", u"Amount", -2147483647 - 1);
    DebugTrace(u"100%% %s", u"스타벅스");
    DebugTrace(u"ExpenseDAO::open");
    EXPECT_EQ(capture.raw(), u"2010/03/02 13:05:24\r\n"
                             u"[[ERROR:insert]] database is locked)\r\n"
                             u"Amount: -2147483648\r\n\r\n"
                             u"100% 스타벅스\r\n"
                             u"ExpenseDAO::open\r\n");
}

TEST(DebugTrace, DropsAMessageThatDoesNotFitWhole)
{
    TraceCapture capture;
    const std::u16string fits(259, u'가');
    const std::u16string tooLong(260, u'가');
    DebugTrace(u"%s", fits);
    DebugTrace(u"%s", tooLong);
    DebugTrace(u"x%s", fits);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], fits);
}

TEST(DebugTrace, MissingOrSurplusArgumentsNeverReadPastAnything)
{
    TraceCapture capture;
    DebugTrace(u"%s and %d");
    DebugTrace(u"%d", u"text");
    DebugTrace(u"trailing %", 1);
    EXPECT_EQ(capture.lines(), (std::vector<std::u16string>{u" and ", u"text", u"trailing %"}));
}

TEST(DebugOutput, RawTextGoesOutUnchanged)
{
    TraceCapture capture;
    DebugOutput(u"Process Exe:");
    DebugOutput(u"QuilletWatch");
    EXPECT_EQ(capture.raw(), u"Process Exe:QuilletWatch");
}
