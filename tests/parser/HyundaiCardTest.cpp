/*
 * Runs Hyundai card approval texts through CardSmsParser in two ways. A table of bodies goes to
 * the shared ParseCaseTest, which covers results; a separate test calls the parser directly and
 * compares its trace, showing how far a refused body got.
 */
#include "ParserCases.h"

#include "parser/CardSmsParser.h"
#include "platform/FixedText.h"
#include "TraceCapture.h"

namespace {

constexpr std::u16string_view kHyundai = u"15776200";

// Rows that end at false expect a refusal. 정상승인 has to stand as a separate word, and the amount
// stops at 원, so 12,000원(누적99,000) gives 12000. A missing shop still parses, with empty text.
const ParseCase kHyundaiCases[] = {
    {"Approval", kHyundai, u"[현대카드C]-홍길동님 03/02 13:05 12,000원 정상승인 GS25", true, 1, 0, 12000, u"GS25"},
    {"BracketClosedRightAfterName", kHyundai, u"[현대카드] 홍길동님 03/02 8,800원 정상승인 교촌치킨", true, 1, 0, 8800, u"교촌치킨"},
    {"NumberAfterWonIgnored", kHyundai, u"[현대카드M]-홍길동님 03/02 13:05 12,000원(누적99,000) 정상승인 GS25", true, 1, 0, 12000, u"GS25"},
    {"FewerWordsEmptyShop", kHyundai, u"[현대카드C]-홍길동님 03/02 13:05 12,000원 정상승인", true, 1, 0, 12000, u""},

    {"KeywordGluedBefore", kHyundai, u"[현대카드C]-홍길동님 03/02 13:05 12,000원정상승인 GS25", false},
    {"KeywordGluedAfter", kHyundai, u"[현대카드C]-홍길동님 03/02 13:05 12,000원 정상승인GS25", false},
    {"AmountWithoutWon", kHyundai, u"[현대카드C]-홍길동님 03/02 13:05 12000 정상승인 GS25", false},
    {"MarkerWithoutBracket", kHyundai, u"현대카드C 홍길동님 03/02 13:05 12,000원 정상승인 GS25", false},
};

INSTANTIATE_TEST_SUITE_P(HyundaiCard, ParseCaseTest, testing::ValuesIn(kHyundaiCases), parseCaseName);

TEST(HyundaiCardTrace, AmountWordIsTracedOnlyOnceTheKeywordFits)
{
    // Both refusals return 0 and differ only in the trace: 12000 without 원 still reaches str4,
    // while 12,000원정상승인 leaves just the [FW] line.
    const struct {
        std::u16string_view body;
        std::int32_t result;
        std::vector<std::u16string> lines;
    } cases[] = {
        {u"[현대카드C] 홍길동님 03/02 12,000원 정상승인 GS25", 1,
         {u"[FW]:[현대카드C] 홍길동님 03/02 12,000원 정상승인 GS25", u"str4: 12,000원"}},
        {u"[현대카드C] 홍길동님 03/02 12000 정상승인 GS25", 0,
         {u"[FW]:[현대카드C] 홍길동님 03/02 12000 정상승인 GS25", u"str4: 12000"}},
        {u"[현대카드C] 홍길동님 03/02 12,000원정상승인 GS25", 0,
         {u"[FW]:[현대카드C] 홍길동님 03/02 12,000원정상승인 GS25"}},
    };
    for (const auto& c : cases) {
        StoredMessage message{};
        copyText(message.sender, kHyundai);
        copyText(message.body, c.body);
        ExpenseRecord record{};
        // Has to exist before parseMessage runs, or the lines compared below would be missed.
        TraceCapture capture;
        EXPECT_EQ(CardSmsParser().parseMessage(ReceivedMessage(message), record), c.result);
        EXPECT_EQ(capture.lines(), c.lines);
    }
}

} // namespace
