// Random messages from every issuer's number: the parser must never crash, never write outside
// the fields it owns, and give the same answer every time it sees the same message.

#include "parser/CardSmsParser.h"
#include "platform/DebugOutput.h"
#include "platform/FixedText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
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
    explicit RandomBody(std::uint32_t seed) : random_(seed) {}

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
                body += kPieces[pick(std::size(kPieces))];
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
};

// The record between two guard areas, all filled with one byte pattern before every parse.
struct GuardedRecord {
    unsigned char before[64];
    ExpenseRecord record;
    unsigned char after[64];
};

constexpr unsigned char kPattern = 0xA5;

bool allPattern(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        if (bytes[i] != kPattern)
            return false;
    return true;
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
        StoredMessage message;
        std::memset(&message, 0, sizeof message);
        const auto& issuer = kIssuers[bodies.pick(std::size(kIssuers))];
        copyText(message.sender, issuer.sender);
        const std::u16string body = bodies.next(issuer.marker);
        if (bodies.pick(16) == 0) {
            // A body that fills the whole field with no terminator at all.
            for (std::size_t i = 0; i < std::size(message.body); ++i)
                message.body[i] = body.empty() ? u'x' : (body[i % body.size()] ? body[i % body.size()] : u'y');
        } else {
            copyText(message.body, body);
        }

        GuardedRecord first;
        std::memset(&first, kPattern, sizeof first);
        const std::int32_t result = parser.parseMessage(message, first.record);
        ASSERT_TRUE(result == 0 || result == 1);
        ASSERT_TRUE(allPattern(first.before, sizeof first.before));
        ASSERT_TRUE(allPattern(first.after, sizeof first.after));
        // The caller's and the store's fields are never touched.
        ASSERT_TRUE(allPattern(&first.record.id, sizeof first.record.id));
        ASSERT_TRUE(allPattern(first.record.expenseTime, sizeof first.record.expenseTime));
        ASSERT_TRUE(allPattern(&first.record.count, sizeof first.record.count));
        ASSERT_TRUE(allPattern(first.record.billDate, sizeof first.record.billDate));

        GuardedRecord second;
        std::memset(&second, kPattern, sizeof second);
        ASSERT_EQ(parser.parseMessage(message, second.record), result);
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

} // namespace
