// quillet parse, run as the real program: JSON lines in, JSON lines out, the exit status.

#include "RunProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The lines of a program's standard output.
std::vector<std::string> linesOf(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream out(output);
    // getline drops the line feed but keeps a carriage return, so a stray one would show in a
    // comparison. A last line without a line feed still counts as a line.
    for (std::string line; std::getline(out, line);)
        lines.push_back(line);
    return lines;
}

class ParseCommand : public testing::Test {
protected:
    // The options are taken by value, so putting the subcommand in front of them changes only this
    // copy. A test passes just the flags that follow "parse".
    ProgramRun run(const std::string& input, std::vector<std::string> options = {})
    {
        options.insert(options.begin(), "parse");
        return runProgram(QUILLET_PROGRAM, options, input);
    }
};

TEST_F(ParseCommand, AnswersEveryLineInOrder)
{
    // The second line puts the body before the sender and adds an unknown member; neither may
    // matter.
    const ProgramRun result = run(
        R"({"sender":"15881788","body":"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용"})" "\n"
        R"({"body":"[승인취소]1,000원 하나BC(1*2*)홍길동님 03/02 13:05 이마트","sender":"15884000","extra":1})" "\n"
        R"({"sender":"01012345678","body":"저녁 먹자"})" "\n");
    EXPECT_EQ(result.exitStatus, 0);
    // Whole lines are compared as text, so the order of the members is fixed too. The cancelled
    // 1,000원 comes out as -1000 with expense type 1, and a refused message has no member besides
    // "accepted".
    EXPECT_EQ(linesOf(result.out), (std::vector<std::string>{
        R"({"accepted":true,"cardType":4,"cardName":"KB카드","expenseType":0,"amount":5000,"storeName":"스타벅스","message":"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용"})",
        R"({"accepted":true,"cardType":14,"cardName":"하나BC","expenseType":1,"amount":-1000,"storeName":"이마트","message":"[승인취소]1,000원 하나BC(1*2*)홍길동님 03/02 13:05 이마트"})",
        R"({"accepted":false})",
    }));
    EXPECT_EQ(result.err, "") << "traces appear only with --trace";
}

TEST_F(ParseCommand, ABadLineGetsAnErrorAndTheRunGoesOn)
{
    const std::string good = R"({"sender":"15881788","body":"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용"})";
    // Seven lines go in: no JSON, a good one, a missing body, a numeric sender, an array, an empty
    // line, and a good one ending in a carriage return and line feed. Indexes 1 and 6 are
    // therefore the good ones.
    const ProgramRun result = run("not json\n" + good + "\n" +
                           R"({"sender":"15881788"})" "\n" +
                           R"({"sender":15881788,"body":"x"})" "\n" +
                           R"(["15881788","x"])" "\n" +
                           "\n" + good + "\r\n");
    // Bad lines make the exit status 1 even though the last line is good and still gets its
    // answer.
    EXPECT_EQ(result.exitStatus, 1);
    const std::vector<std::string> lines = linesOf(result.out);
    ASSERT_EQ(lines.size(), 7u);
    for (const std::size_t bad : {0u, 2u, 3u, 4u, 5u}) {
        // With exceptions turned off, text that is not JSON gives a discarded value instead of a
        // throw, so the assertion below fails with the offending line in its message.
        const auto line = nlohmann::json::parse(lines[bad], nullptr, false);
        ASSERT_TRUE(line.is_object() && line.size() == 1 && line.contains("error")) << lines[bad];
        EXPECT_TRUE(line["error"].get<std::string>().starts_with("line " + std::to_string(bad + 1) + ":"))
            << lines[bad];
    }
    // When a member is missing or has the wrong type, the error has to name it: the body for the
    // third line, the sender for the fourth.
    EXPECT_TRUE(lines[2].find("body") != std::string::npos) << lines[2];
    EXPECT_TRUE(lines[3].find("sender") != std::string::npos) << lines[3];
    EXPECT_EQ(nlohmann::json::parse(lines[1])["amount"], 5000);
    EXPECT_EQ(nlohmann::json::parse(lines[6])["amount"], 5000);
}

TEST_F(ParseCommand, TextsAreCutToTheMessageStoresFields)
{
    // 29 characters of sender: a number with one more digit is no longer the KB number.
    const std::string sender30 = "1588178" + std::string(22, '0') + "9";
    // A body of 250 characters keeps 199; the cut body is still a KB text ending in "사용".
    std::string body = "[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 ";
    // The same prefix in UTF-16, because the field's limit is in UTF-16 units while body.size()
    // counts UTF-8 bytes, three for each Hangul syllable. Filling to 197 and adding the two of
    // "사용" makes 199, and 51 more make 250.
    const std::u16string counted = u"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 ";
    for (std::size_t i = counted.size(); i < 197; ++i)
        body += "x";
    body += "사용" + std::string(51, 'y');
    const ProgramRun result = run(R"({"sender":")" + sender30 + R"(","body":"x"})" "\n" +
                           R"({"sender":"15881788","body":")" + body + "\"}\n");
    EXPECT_EQ(result.exitStatus, 0);
    const std::vector<std::string> lines = linesOf(result.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"accepted":false})");
    const auto accepted = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(accepted["accepted"], true);
    // Each y is one byte, so taking 51 bytes off leaves the text ending right after "사용". A cut
    // one unit earlier or later would break that ending.
    EXPECT_EQ(accepted["message"], body.substr(0, body.size() - 51));
}

TEST_F(ParseCommand, AnswersEscapeTextsAsJsonAlwaysDid)
{
    // The body holds everything JSON escapes and things it leaves alone: line ends, form feed and
    // tab between the words, and in the shop's name a quote, a backslash, a slash, a backspace,
    // two other control characters, DEL and a character outside the BMP.
    const ProgramRun result = run(R"({"sender":"15881788","body":"[KB카드]홍길동님\r\n03/02\f13:05\t)"
                                 R"(스타\"벅\\스/\b\u0001\u001f\u007f😀 5,000원 사용"})" "\n");
    EXPECT_EQ(result.exitStatus, 0);
    ASSERT_EQ(linesOf(result.out).size(), 1u);
    const std::string shop = R"(스타\"벅\\스/\b\u0001\u001f)" "\x7f" "😀";
    // The raw text is compared, not parsed JSON, because parsing would make different spellings of
    // the same character equal.
    EXPECT_EQ(linesOf(result.out)[0], R"({"accepted":true,"cardType":4,"cardName":"KB카드","expenseType":0,"amount":5000,)"
                               R"("storeName":")" + shop + R"(","message":"[KB카드]홍길동님\r\n03/02\f13:05\t)" + shop +
                                   R"( 5,000원 사용"})");
}

TEST_F(ParseCommand, LinesTheReaderAlwaysTookAreStillTaken)
{
    // The two members without their braces, so that each case can put something before, after or
    // beside them.
    const std::string kb = R"("sender":"15881788","body":"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용")";
    // 18446744073709551616 is 2 to the 64th, one more than an unsigned 64-bit integer holds. The
    // NUL is built with a count and a character because a literal would end at it; what follows it
    // on the line is ignored.
    const struct {
        const char* name;
        std::string line;
    } cases[] = {
        {"a byte order mark first", "\xEF\xBB\xBF{" + kb + "}"},
        {"an integer beyond 64 bits", "{" + kb + R"(,"n":18446744073709551616})"},
        {"a NUL byte after the object", "{" + kb + "}" + std::string(1, '\0') + "anything"},
        {"a member named twice: the last counts", R"({"sender":"1","body":"x",)" + kb + "}"},
        {"escaped member names", R"({"\u0073ender":"15881788","b\u006fdy":"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun result = run(c.line + "\n");
        EXPECT_EQ(result.exitStatus, 0);
        ASSERT_EQ(linesOf(result.out).size(), 1u);
        EXPECT_TRUE(linesOf(result.out)[0].starts_with(R"({"accepted":true,"cardType":4,)")) << linesOf(result.out)[0];
    }
    // And what it refused stays refused.
    const std::vector<std::string> refused{"{" + kb + ",}", "{" + kb + R"(,"n":1e400})", "{" + kb + R"(,"n":tru})",
                                           R"({"sender":"15881788","body":"\ud800"})", "\xEF\xBB", "{" + kb + "}x"};
    for (const std::string& bad : refused) {
        SCOPED_TRACE(bad);
        const ProgramRun result = run(bad + "\n");
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(linesOf(result.out), std::vector<std::string>{R"({"error":"line 1: not valid JSON"})"});
    }
}

TEST_F(ParseCommand, TraceShowsWhyAMessageWasNotRecognised)
{
    const std::string line = R"({"sender":"15447200","body":"신한카드정상승인 홍길동님 03/02 8000 일시불 김밥천국"})" "\n";
    const ProgramRun quiet = run(line);
    EXPECT_EQ(quiet.err, "");
    // The same line is run again with the flag: tracing may add to standard error but must leave
    // the answer and the exit status alone. A message that is not recognised is no failure, so the
    // status is 0.
    const ProgramRun traced = run(line, {"--trace"});
    EXPECT_EQ(traced.exitStatus, 0);
    EXPECT_EQ(linesOf(traced.out), std::vector<std::string>{R"({"accepted":false})"});
    // The value after str4 is the text's fourth word, 8000, which lacks 원. Both trace lines end in
    // a carriage return and line feed, and the comparison is exact.
    EXPECT_EQ(traced.err, "[FW]:신한카드정상승인 홍길동님 03/02 8000 일시불 김밥천국\r\nstr4: 8000\r\n");
}

TEST_F(ParseCommand, TodaysFormatsSayWhichRulesTookALineAndWhyOthersWereLeft)
{
    const std::string input =
        R"({"sender":"15881788","body":"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용"})" "\n"
        R"({"sender":"15881688","body":"[Web발신]\nKB국민카드1*2*승인\n홍*동님\n12,500원 일시불\n10/01 12:31\n스타벅스\n누적1,234,560원"})" "\n"
        R"({"sender":"15888900","body":"[Web발신]\n[삼성카드]7166 10/02 09:25 네이버페이 10,900원 승인거절 이용정지카드"})" "\n"
        R"({"sender":"15882600","body":"동양 안내"})" "\n"
        R"({"sender":"01012345678","body":"저녁 먹자"})" "\n";
    const ProgramRun classicRun = run(input);
    const std::vector<std::string> classic = linesOf(classicRun.out);
    EXPECT_EQ(classicRun.exitStatus, 0);
    ASSERT_EQ(classic.size(), 5u);
    for (const std::size_t rejected : {1u, 2u, 3u, 4u})
        EXPECT_EQ(classic[rejected], R"({"accepted":false})") << "the default is the 2010 rules, as before";

    const ProgramRun currentRun = run(input, {"--formats", "current"});
    const std::vector<std::string> current = linesOf(currentRun.out);
    EXPECT_EQ(currentRun.exitStatus, 0);
    ASSERT_EQ(current.size(), 5u);
    // The classic answer loses its closing brace and gains the format member, so everything before
    // that member must be the same in both modes.
    EXPECT_EQ(current[0], classic[0].substr(0, classic[0].size() - 1) + R"(,"format":"classic"})");
    EXPECT_EQ(current[1],
              R"({"accepted":true,"cardType":4,"cardName":"KB카드","expenseType":0,"amount":12500,"storeName":"스타벅스","message":"[Web발신]\nKB국민카드1*2*승인\n홍*동님\n12,500원 일시불\n10/01 12:31\n스타벅스\n누적1,234,560원","format":"current"})");
    // This answer is parsed because only the start of the reason is fixed; the rest of its wording
    // may change.
    const auto declined = nlohmann::json::parse(current[2]);
    EXPECT_EQ(declined["accepted"], false);
    EXPECT_TRUE(declined["reason"].get<std::string>().starts_with("refusal rule")) << current[2];
    EXPECT_TRUE(nlohmann::json::parse(current[3]).contains("reason")) << "a 2010 number: " << current[3];
    EXPECT_EQ(current[4], R"({"accepted":false})") << "nobody's number has no reason to give";
    EXPECT_EQ(currentRun.err, "");

    const ProgramRun traced = run(input, {"--formats", "current", "--trace"});
    EXPECT_NE(traced.err.find("current: refused by the refusal rule"), std::string::npos) << traced.err;
}

TEST_F(ParseCommand, AnUnknownFormatsValueIsAnError)
{
    // The input is empty, so the failure can come only from the options. The test asks for some
    // nonzero status, no answers, and an error naming the option.
    const ProgramRun result = run("", {"--formats", "today"});
    EXPECT_NE(result.exitStatus, 0);
    EXPECT_TRUE(linesOf(result.out).empty());
    EXPECT_NE(result.err.find("--formats"), std::string::npos) << result.err;
}

TEST_F(ParseCommand, HelpSaysWhatTheCommandIsFor)
{
    const ProgramRun result = run("", {"--help"});
    EXPECT_EQ(result.exitStatus, 0);
    // The lines are joined again with line feeds, so a phrase looked for below must stand on one
    // line of the help; wrapping it would fail the test.
    std::string help;
    for (const std::string& line : linesOf(result.out))
        help += line + "\n";
    EXPECT_NE(help.find("why a message of yours was or was not recognised"), std::string::npos) << help;
    EXPECT_NE(help.find("--trace"), std::string::npos) << help;
}

} // namespace
