/*
 * Checks that the exact sender number selects the issuer whose rules read a text, and how far a
 * rejected text gets. Each test builds a stored message, wraps it as a received one and parses it
 * into a record. An unlisted number stops the parser before it writes or traces anything, while a
 * listed number with another issuer's text still leaves the forward line in the trace.
 */
#include "parser/CardSmsParser.h"
#include "platform/FixedText.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// One approval per sender number, each in its issuer's shape.
const struct {
    std::u16string_view sender;
    std::u16string_view body;
    // Numbers of one issuer expect the same type: 15888700 and 15888900 both give 0, 15884000 and
    // 15884500 both give 6.
    std::int32_t cardType;
} kEverySender[] = {
    {u"15888700", u"삼성카드 03/02 13:05 이마트 12,300원", 0},
    {u"15888900", u"삼성카드 03/02 13:05 이마트 12,300원", 0},
    {u"15776200", u"[현대카드C] 홍길동님 03/02 12,000원 정상승인 GS25", 1},
    {u"15447200", u"신한카드정상승인 홍길동님 03/02 8,000원 일시불 김밥천국", 2},
    {u"15888100", u"롯데카드 홍길동님 15,000원 일시불 03/02 13:05 롯데마트", 3},
    {u"15881788", u"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용", 4},
    {u"15661000", u"씨티카드 홍길동님 승인내역 03/02 13:05 교보문고 23,000원", 5},
    {u"15884000", u"[BC승인] 5,000원 우리BC 홍길동 스타벅스", 6},
    {u"15884500", u"[BC승인] 5,000원 우리BC 홍길동 스타벅스", 6},
    {u"15884477", u"[전북은행] 홍길동님 32,000원 승인 03/02 13:05:24 홈플러스", 8},
    {u"15882600", u"[동양] 홍길동님 CMA체크 03/02 13:05 4,500원 스타벅스", 18},
    {u"15881600", u"[체크승인] 7,500원 NH(1*2*) 홍길동님 03/02 파리바게뜨", 9},
};

StoredMessage messageFrom(std::u16string_view sender, std::u16string_view body)
{
    StoredMessage message{};
    copyText(message.sender, sender);
    copyText(message.body, body);
    return message;
}

TEST(SenderTable, EveryNumberReachesItsIssuer)
{
    for (const auto& entry : kEverySender) {
        ExpenseRecord record{};
        EXPECT_EQ(CardSmsParser().parseMessage(ReceivedMessage(messageFrom(entry.sender, entry.body)), record), 1)
            << testing::PrintToString(std::u16string(entry.sender));
        EXPECT_EQ(record.cardType, entry.cardType);
    }
}

TEST(SenderTable, ANumberMustMatchWholeAndExactly)
{
    // This body is accepted from 15881788, so only the sender can cause the rejections below.
    const std::u16string_view kb = u"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용";
    const std::u16string_view notInTable[] = {
        u"+8215881788", u"1588-1788", u" 15881788", u"15881788 ", u"1588178", u"158817880", u"", u"01012345678",
    };
    for (const std::u16string_view sender : notInTable) {
        ExpenseRecord record;
        // The non-zero fill makes a stray write show up in the memcmp, even one that stores zero.
        std::memset(&record, 0x5A, sizeof record);
        ExpenseRecord before = record;
        TraceCapture capture;
        EXPECT_EQ(CardSmsParser().parseMessage(ReceivedMessage(messageFrom(sender, kb)), record), 0)
            << testing::PrintToString(std::u16string(sender));
        // Nothing written, nothing traced.
        EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
        EXPECT_TRUE(capture.raw().empty());
    }
}

// The body is one that 15888700 accepts. Sent from 15881788 it passes the number lookup and is
// traced, and only then fails because it lacks the KB shape.
TEST(SenderTable, AKnownNumberWithAnotherIssuersTextIsRejectedAfterOneTraceLine)
{
    ExpenseRecord record{};
    TraceCapture capture;
    EXPECT_EQ(CardSmsParser().parseMessage(
                  ReceivedMessage(messageFrom(u"15881788", u"삼성카드 03/02 13:05 이마트 12,300원")), record), 0);
    EXPECT_EQ(capture.lines(), std::vector<std::u16string>{u"[FW]:삼성카드 03/02 13:05 이마트 12,300원"});
}

} // namespace
