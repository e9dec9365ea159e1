/*
 * Fixes how a Shinhan text is read and what the parser traces while reading it. The amount is word
 * 3, counted from 0, and its last character decides which word holds the shop. The trace tests
 * show the order of the steps: forward line, marker check, amount word, amount check.
 */
#include "ParserCases.h"

#include "parser/CardSmsParser.h"
#include "platform/FixedText.h"
#include "TraceCapture.h"

namespace {

constexpr std::u16string_view kShinhan = u"15447200";

// 8,000원 ends in 원, so word 4 is skipped and the shop is word 5; 50,000원(3개월) ends in a
// parenthesis, so the shop is word 4. With the name glued to the marker, the time fills the gap
// and the amount stays at word 3.
const ParseCase kShinhanCases[] = {
    {"AmountEndsInWonShopIsWord5", kShinhan, u"신한카드정상승인 홍길동님 03/02 8,000원 일시불 김밥천국", true, 2, 0, 8000, u"김밥천국"},
    {"AmountEndsInParenShopIsWord4", kShinhan, u"신한카드정상승인 홍길동님 03/02 50,000원(3개월) 하이마트 누적", true, 2, 0, 50000, u"하이마트"},
    {"NumberAfterWonIgnored", kShinhan, u"신한카드정상승인 홍길동님 03/02 12,000원(누적1,234,000) 올리브영", true, 2, 0, 12000, u"올리브영"},
    {"GluedMarkerCountsAsWord0", kShinhan, u"신한카드정상승인-홍길동 03/02 13:05 3,300원 일시불 CU", true, 2, 0, 3300, u"CU"},

    {"AmountWithoutWon", kShinhan, u"신한카드정상승인 홍길동님 03/02 8000 일시불 김밥천국", false},
    {"MarkerWithoutApproval", kShinhan, u"신한카드승인 홍길동님 03/02 8,000원 일시불 김밥천국", false},
    {"AmountTooLarge", kShinhan, u"신한카드정상승인 홍길동님 03/02 9,999,999,999원 일시불 김밥천국", false},
};

INSTANTIATE_TEST_SUITE_P(ShinhanCard, ParseCaseTest, testing::ValuesIn(kShinhanCases), parseCaseName);

struct TraceCase {
    std::u16string_view body;
    std::int32_t result;
    std::vector<std::u16string> lines;
};

TEST(ShinhanCardTrace, WritesTheForwardLineThenTheAmountWord)
{
    // The trace label counts from 1, so str4 is word 3. A missing word is traced as empty text,
    // and a failed marker leaves no amount line at all.
    const TraceCase cases[] = {
        {u"신한카드정상승인 홍길동님 03/02 8,000원 일시불 김밥천국[FW]", 1,
         {u"[FW]:신한카드정상승인 홍길동님 03/02 8,000원 일시불 김밥천국", u"str4: 8,000원"}},
        // Both lines come before the amount word is found wanting.
        {u"신한카드정상승인 홍길동님 03/02 8000 일시불", 0,
         {u"[FW]:신한카드정상승인 홍길동님 03/02 8000 일시불", u"str4: 8000"}},
        {u"신한카드정상승인 홍길동님", 0, {u"[FW]:신한카드정상승인 홍길동님", u"str4: "}},
        {u"신한카드 홍길동님 03/02 8,000원", 0, {u"[FW]:신한카드 홍길동님 03/02 8,000원"}},
    };
    for (const TraceCase& c : cases) {
        StoredMessage message{};
        copyText(message.sender, kShinhan);
        copyText(message.body, c.body);
        ExpenseRecord record{};
        TraceCapture capture;
        EXPECT_EQ(CardSmsParser().parseMessage(ReceivedMessage(message), record), c.result);
        EXPECT_EQ(capture.lines(), c.lines);
    }
}

} // namespace
