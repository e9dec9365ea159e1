// Random messages from every issuer's number: the parser must never crash, never write outside
// the fields it owns, and give the same answer every time it sees the same message.

#include "parser/CardSmsParser.h"
#include "parser/CardTypes.h"
#include "parser/current/MessageFormats.h"
#include "platform/DebugOutput.h"
#include "platform/FixedText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

// Every sender number with the marker its issuer looks for first, so that most random bodies
// get past the first test and reach the deeper ones.
const struct {
    std::u16string_view sender;
    std::u16string_view marker;
} kIssuers[] = {
    {u"15888700", u"삼성카드"}, {u"15888900", u"삼성가족카드"}, {u"15776200", u"[현대카드"},
    {u"15447200", u"신한카드정상승인"}, {u"15888100", u"롯데카드"}, {u"15881788", u"[KB카드]"},
    {u"15661000", u"씨티카드"}, {u"15884000", u"[체크"}, {u"15884500", u"[승인취소"},
    {u"15884477", u"[전북은행]"}, {u"15882600", u"[동양]"}, {u"15881600", u"[체크승인]"},
};

// Pieces that steer a random body into the issuers' shapes, so that deep paths are reached.
const std::u16string_view kPieces[] = {
    u"[KB카드]", u"[KB체크]", u"[KB듀얼체크]", u"삼성카드", u"삼성가족카드", u"씨티카드", u"승인내역",
    u"신한카드정상승인", u"[현대카드", u"정상승인", u"롯데카드", u"일시", u"할부", u"[", u"]", u"[체크",
    u"[승인취소", u"우리BC", u"농협BC", u"신한BC", u"하나BC", u"기업BC", u"[전북은행]", u"[동양]",
    u"[체크승인]", u"보너스클럽", u"사용", u"원", u",", u"-", u"+", u"(", u")", u"님", u"[FW]", u"/", u":",
    u"03/02", u"13:05", u"13:05:24", u"1,000원", u"99999999999", u"2147483648", u"-2147483648", u"0",
    u" ", u"  ", u"\t", u"\r", u"\n", u"\v", u"\f", u"\u3000", u"스타벅스",
};

class RandomBody {
public:
    explicit RandomBody(std::uint32_t seed, std::span<const std::u16string_view> pieces = kPieces)
        : random_(seed), pieces_(pieces)
    {
    }

    std::u16string next(std::u16string_view marker)
    {
        std::u16string body;
        if (pick(4) != 0)
            body = marker;
        const std::size_t parts = pick(30);
        for (std::size_t i = 0; i < parts; ++i) {
            switch (pick(4)) {
            case 0:
            case 1:
                body += pieces_[pick(pieces_.size())];
                break;
            case 2:
                body.push_back(static_cast<char16_t>(u'0' + pick(10)));
                break;
            default:
                // Any code unit at all, lone surrogates and terminators included.
                body.push_back(static_cast<char16_t>(pick(0x10000)));
                break;
            }
        }
        // Now and then a word far longer than a word's storage.
        if (pick(8) == 0)
            body.insert(pick(body.size() + 1), std::u16string(pick(250), u'가'));
        return body;
    }

    std::size_t pick(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_); }

private:
    std::mt19937 random_;
    std::span<const std::u16string_view> pieces_;
};

// A message from sender whose body starts with marker; one in sixteen fills the whole body field
// with no terminator at all.
StoredMessage randomMessage(RandomBody& bodies, std::u16string_view sender, std::u16string_view marker)
{
    StoredMessage message;
    std::memset(&message, 0, sizeof message);
    copyText(message.sender, sender);
    const std::u16string body = bodies.next(marker);
    if (bodies.pick(16) == 0) {
        for (std::size_t i = 0; i < std::size(message.body); ++i)
            message.body[i] = body.empty() ? u'x' : (body[i % body.size()] ? body[i % body.size()] : u'y');
    } else {
        copyText(message.body, body);
    }
    return message;
}

constexpr unsigned char kPattern = 0xA5;

// The record between two guard areas, all filled with one byte pattern before every parse.
struct GuardedRecord {
    GuardedRecord() { std::memset(this, kPattern, sizeof *this); }

    unsigned char before[64];
    ExpenseRecord record;
    unsigned char after[64];
};

bool allPattern(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        if (bytes[i] != kPattern)
            return false;
    return true;
}

// Nothing outside the record was written, and the caller's and the store's fields were not touched.
void assertOnlyTheParsersFieldsWritten(const GuardedRecord& guarded)
{
    ASSERT_TRUE(allPattern(guarded.before, sizeof guarded.before));
    ASSERT_TRUE(allPattern(guarded.after, sizeof guarded.after));
    ASSERT_TRUE(allPattern(&guarded.record.id, sizeof guarded.record.id));
    ASSERT_TRUE(allPattern(guarded.record.expenseTime, sizeof guarded.record.expenseTime));
    ASSERT_TRUE(allPattern(&guarded.record.count, sizeof guarded.record.count));
    ASSERT_TRUE(allPattern(guarded.record.billDate, sizeof guarded.record.billDate));
}

template <std::size_t Width>
bool terminated(const char16_t (&field)[Width])
{
    return std::find(field, field + Width, u'\0') != field + Width;
}

// Hundreds of thousands of trace lines are of no use here.
class QuietTraces {
public:
    QuietTraces() : previous_(setDebugSink([](std::u16string_view) {})) {}
    ~QuietTraces() { setDebugSink(std::move(previous_)); }

private:
    DebugSink previous_;
};

TEST(ParserProperty, RandomMessagesStayInsideTheirFieldsAndGiveTheSameAnswerTwice)
{
    const QuietTraces quiet;
    RandomBody bodies(20100302);
    const CardSmsParser parser;
    std::size_t accepted = 0;
    constexpr int kMessages = 200000;
    for (int n = 0; n < kMessages; ++n) {
        const auto& issuer = kIssuers[bodies.pick(std::size(kIssuers))];
        const StoredMessage message = randomMessage(bodies, issuer.sender, issuer.marker);

        GuardedRecord first;
        const std::int32_t result = parser.parseMessage(ReceivedMessage(message), first.record);
        ASSERT_TRUE(result == 0 || result == 1);
        ASSERT_NO_FATAL_FAILURE(assertOnlyTheParsersFieldsWritten(first));

        GuardedRecord second;
        ASSERT_EQ(parser.parseMessage(ReceivedMessage(message), second.record), result);
        ASSERT_EQ(std::memcmp(&first, &second, sizeof first), 0);
        if (result != 1)
            continue;

        ++accepted;
        const ExpenseRecord& record = first.record;
        ASSERT_TRUE(terminated(record.message));
        ASSERT_TRUE(terminated(record.storeName));
        ASSERT_EQ(textOf(record.message), textOf(message.body));
        ASSERT_LT(textOf(record.storeName).size(), kWordCapacity + 1);
        ASSERT_TRUE(record.cardType >= 0 && record.cardType < 20) << record.cardType;
        ASSERT_TRUE(record.expenseType == 0 || record.expenseType == 1);
        // A field the parser owns is written on every accepted message: none keeps the pattern.
        ASSERT_FALSE(allPattern(&record.amount, sizeof record.amount));
    }
    // The pieces must steer enough messages into acceptance for the accepted paths to count.
    EXPECT_GT(accepted, kMessages / 20u);
}

// The issuers' numbers of today with a card name they use, and the 2010 ones with theirs.
const struct {
    std::u16string_view sender;
    std::u16string_view marker;
} kTodaysIssuers[] = {
    {u"15881688", u"KB국민카드1*2*승인"}, {u"1588-1788", u"[KB카드]"},   {u"15447200", u"신한카드(1234)승인"},
    {u"15888900", u"삼성1234승인"},       {u"15776200", u"현대카드 M 승인"}, {u"15888100", u"롯데카드 승인"},
    {u"15661000", u"씨티카드(1*2*)"},     {u"15884000", u"BC(1234)승인"},  {u"15889955", u"우리(1234)승인"},
    {u"18001111", u"하나1*8*승인"},       {u"15881600", u"NH카드1*2*승인"}, {u"+8215884477", u"[JBCard]4321"},
    {u"15888700", u"삼성카드"},           {u"15884500", u"[체크"},         {u"15882600", u"[동양]"},
};

const std::u16string_view kTodaysPieces[] = {
    u"[Web발신]\n", u"[WEB발신]", u"[국제발신]", u"\r\n", u"\n", u" ", u"\u3000", u"（주）", u"＊", u"홍*동",
    u"홍*동님", u"[홍*동]님", u"12,500원", u"-22,900원", u"부분취소(-4,340원)", u"99999999999원", u"원", u"일시불",
    u"03개월", u"(3개월)", u"[3개월.승인]", u"할부(11)취소", u"체크", u"승인", u"승인취소", u"매출취소", u"취소완료",
    u"해외승인", u"승인거절", u"결제예정", u"결제금액", u"(광고)", u"누적", u"누적1,234,560원", u"총누적", u"잔액",
    u"잔여한도", u"USD", u"USD89.53", u"25.99", u"JPY", u"1,200", u"엔", u"(JP)", u"1.77(US$)", u"KRW",
    u"29,000.00", u"10/01", u"12:31", u"05월09일22:45", u"사용처", u"손님명", u"가맹점", u"스타벅스", u"GS25 역삼점",
    u"(주)인터파크", u"KB국민체크(9876)", u"우리BC(3*8*)", u"농협BC", u"하나머니", u"적립", u"[FW]", u"(", u")",
    u"[", u"]", u"*", u"/", u":", u",", u"-", u"0", u"2147483648",
};

TEST(ParserProperty, TodaysFormatsStayInsideTheirFieldsAndKeepWhatThe2010RulesAccept)
{
    const QuietTraces quiet;
    RandomBody bodies(20260302, kTodaysPieces);
    const CardSmsParser parser;
    std::size_t acceptedToday = 0;
    constexpr int kMessages = 200000;
    for (int n = 0; n < kMessages; ++n) {
        const auto& issuer = kTodaysIssuers[bodies.pick(std::size(kTodaysIssuers))];
        const StoredMessage message = randomMessage(bodies, issuer.sender, issuer.marker);

        GuardedRecord classic;
        const std::int32_t classicResult = parser.parseMessage(ReceivedMessage(message), classic.record);

        GuardedRecord first;
        ParseOutcome outcome;
        const std::int32_t result = parseWithFormats(parser, ReceivedMessage(message), first.record, MessageFormats::Current, &outcome);
        ASSERT_TRUE(result == 0 || result == 1);
        ASSERT_NO_FATAL_FAILURE(assertOnlyTheParsersFieldsWritten(first));
        if (classicResult == 1) {
            // What the 2010 rules accept stays exactly theirs, bytes included.
            ASSERT_EQ(result, 1);
            ASSERT_EQ(std::memcmp(&first, &classic, sizeof first), 0);
            continue;
        }

        GuardedRecord second;
        ASSERT_EQ(parseWithFormats(parser, ReceivedMessage(message), second.record, MessageFormats::Current), result);
        ASSERT_EQ(std::memcmp(&first, &second, sizeof first), 0);
        if (result != 1)
            continue;

        ++acceptedToday;
        const ExpenseRecord& record = first.record;
        ASSERT_EQ(outcome.acceptedBy, AcceptedBy::Current);
        ASSERT_TRUE(terminated(record.message));
        ASSERT_TRUE(terminated(record.storeName));
        ASSERT_EQ(textOf(record.message), textOf(message.body));
        ASSERT_TRUE(record.cardType >= 0 && record.cardType < kCardTypeCount) << record.cardType;
        ASSERT_TRUE(record.expenseType == kExpenseApproval || record.expenseType == kExpenseCancellation);
        // A cancellation is never a positive amount and a payment never a negative one.
        ASSERT_TRUE(record.expenseType == kExpenseCancellation ? record.amount <= 0 : record.amount >= 0)
            << record.amount;
    }
    EXPECT_GT(acceptedToday, kMessages / 20u);
}

} // namespace
