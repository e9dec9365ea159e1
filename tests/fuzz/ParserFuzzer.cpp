// parseMessage, and parseWithFormats with today's formats, over any sender and any body. Most inputs carry one of the issuers' sender numbers,
// so that the issuers' own code is what gets explored; the body comes either as UTF-8 with raw code
// units spliced in (lone surrogates included) or as raw UTF-16, at any length up to the field and
// also filling the whole field without a terminator.
//
// Besides the sanitizers' own checks: nothing is written outside the record (guard bytes on both
// sides), the fields the parser must leave alone stay as they were, an accepted message fills its
// fields sensibly, and parsing the same message twice gives the same record. With today's formats
// on, a message the 2010 rules accept gives their very record, and one that only today's recognizer
// accepts has a card in the table and a sign that fits its kind.

#include "parser/CardSmsParser.h"
#include "parser/CardTypes.h"
#include "parser/current/MessageFormats.h"
#include "platform/DebugOutput.h"
#include "platform/FixedText.h"
#include "platform/TextConvert.h"
#include "FuzzCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::u16string_view kSenders[] = {
    u"15888700", u"15888900", u"15776200", u"15447200", u"15888100", u"15881788",
    u"15661000", u"15884000", u"15884500", u"15884477", u"15882600", u"15881600",
    // Today's numbers, and the 2010 ones as phones write them now.
    u"15881688", u"15447000", u"15998800", u"15889955", u"18001111", u"16444000",
    u"1588-1688", u"+8215881688", u"+82 1588 4000",
};

constexpr unsigned char kGuard = 0xA5;
constexpr unsigned char kCallerValue = 0x5A;

// The record with guard bytes on both sides, as a caller's stack would have it.
struct GuardedRecord {
    unsigned char before[64];
    ExpenseRecord record;
    unsigned char after[64];
};

constexpr FuzzCheck check("parser");

bool allBytesAre(const void* data, std::size_t size, unsigned char value)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        if (bytes[i] != value)
            return false;
    return true;
}

// Nothing written around the record, and the fields the parser must leave alone as the caller had them.
void checkUntouched(const GuardedRecord& guarded, std::string_view prefix)
{
    check(allBytesAre(guarded.before, sizeof guarded.before, kGuard), prefix, "written before the record");
    check(allBytesAre(guarded.after, sizeof guarded.after, kGuard), prefix, "written past the record");
    const ExpenseRecord& record = guarded.record;
    check(allBytesAre(&record.id, sizeof record.id, kCallerValue), prefix, "id left alone");
    check(allBytesAre(record.expenseTime, sizeof record.expenseTime, kCallerValue), prefix, "expenseTime left alone");
    check(allBytesAre(&record.count, sizeof record.count, kCallerValue), prefix, "count left alone");
    check(allBytesAre(record.billDate, sizeof record.billDate, kCallerValue), prefix, "billDate left alone");
}

template <std::size_t Width>
bool terminated(const char16_t (&field)[Width])
{
    return textOf(field).size() < Width;
}

// UTF-8 text where the byte 0xFE (never part of UTF-8) is followed by one raw code unit.
std::u16string decodeWithRawUnits(const std::string& bytes)
{
    std::u16string text;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) != 0xFE || i + 2 >= bytes.size())
            continue;
        text += toUtf16(std::string_view(bytes).substr(start, i - start));
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i + 1]) |
                                      static_cast<unsigned char>(bytes[i + 2]) << 8);
        i += 2;
        start = i + 1;
    }
    text += toUtf16(std::string_view(bytes).substr(std::min(start, bytes.size())));
    return text;
}

std::u16string rawUtf16(const std::string& bytes)
{
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      static_cast<unsigned char>(bytes[i + 1]) << 8);
    return text;
}

// Fills the whole field with the text repeated, leaving no terminator (an empty text gives 'x's).
template <std::size_t Width>
void fillWithoutTerminator(char16_t (&field)[Width], std::u16string_view text)
{
    for (std::size_t i = 0; i < Width; ++i) {
        const char16_t c = text.empty() ? u'x' : text[i % text.size()];
        field[i] = c == u'\0' ? u' ' : c;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Traces are formatted as usual, but go nowhere.
    setDebugSink([](std::u16string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    StoredMessage message{};

    const std::uint8_t senderChoice = input.ConsumeIntegral<std::uint8_t>();
    const std::uint8_t bodyMode = input.ConsumeIntegral<std::uint8_t>();
    if (senderChoice < 224) {
        copyText(message.sender, kSenders[senderChoice % std::size(kSenders)]);
    } else {
        const std::u16string sender = decodeWithRawUnits(input.ConsumeRandomLengthString(64));
        if (senderChoice == 255)
            fillWithoutTerminator(message.sender, sender);
        else
            copyText(message.sender, sender);
    }
    const std::string bodyBytes = input.ConsumeRemainingBytesAsString();
    const std::u16string body = (bodyMode & 1) ? rawUtf16(bodyBytes) : decodeWithRawUnits(bodyBytes);
    if (bodyMode & 2)
        fillWithoutTerminator(message.body, body);
    else
        copyText(message.body, body);

    const CardSmsParser parser;
    GuardedRecord first;
    GuardedRecord second;
    GuardedRecord today;
    GuardedRecord todayAgain;
    for (GuardedRecord* guarded : {&first, &second, &today, &todayAgain}) {
        std::memset(guarded->before, kGuard, sizeof guarded->before);
        std::memset(&guarded->record, kCallerValue, sizeof guarded->record);
        std::memset(guarded->after, kGuard, sizeof guarded->after);
    }
    const std::int32_t result = parser.parseMessage(ReceivedMessage(message), first.record);
    const std::int32_t again = parser.parseMessage(ReceivedMessage(message), second.record);

    checkUntouched(first, "");
    check(result == 0 || result == 1, "result is 0 or 1");
    check(again == result, "the same message gives the same result");
    check(std::memcmp(&first.record, &second.record, sizeof first.record) == 0,
          "the same message gives the same record");

    const ExpenseRecord& record = first.record;
    if (result == 1) {
        check(record.cardType >= 0 && record.cardType < kCardTypeCount, "card type in the table");
        check(record.expenseType == kExpenseApproval || record.expenseType == kExpenseCancellation,
              "approval or cancellation");
        check(terminated(record.message) && terminated(record.storeName), "texts terminated in their fields");
        check(textOf(record.message) == textOf(message.body), "the message kept as received");
    }

    ParseOutcome outcome;
    const std::int32_t todays = parseWithFormats(parser, ReceivedMessage(message), today.record, MessageFormats::Current, &outcome);
    check(parseWithFormats(parser, ReceivedMessage(message), todayAgain.record, MessageFormats::Current) == todays,
          "today's formats: the same message gives the same result");
    check(std::memcmp(&today, &todayAgain, sizeof today) == 0, "today's formats: the same message gives the same record");
    checkUntouched(today, "today's formats: ");
    if (result == 1) {
        check(todays == 1 && outcome.acceptedBy == AcceptedBy::Classic, "what the 2010 rules accept stays theirs");
        check(std::memcmp(&today.record, &first.record, sizeof first.record) == 0,
              "the 2010 rules' record, unchanged by today's formats");
    } else if (todays == 1) {
        const ExpenseRecord& record = today.record;
        check(outcome.acceptedBy == AcceptedBy::Current, "accepted by today's recognizer");
        check(record.cardType >= 0 && record.cardType < kCardTypeCount, "today's formats: card type in the table");
        check(record.expenseType == kExpenseCancellation ? record.amount <= 0
                                                         : record.expenseType == kExpenseApproval && record.amount >= 0,
              "today's formats: a payment is not negative, a cancellation not positive");
        check(terminated(record.message) && terminated(record.storeName), "today's formats: texts terminated");
        check(textOf(record.message) == textOf(message.body), "today's formats: the message kept as received");
    } else {
        check(outcome.rejection != Rejection::None, "a rejection says why");
    }
    return 0;
}
