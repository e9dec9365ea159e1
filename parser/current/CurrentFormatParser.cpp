#include "parser/current/CurrentFormatParser.h"

#include "parser/CardSmsParser.h"
#include "parser/current/RuleText.h"
#include "platform/DebugOutput.h"
#include "platform/DebugTrace.h"
#include "platform/FixedText.h"

#include <array>
#include <optional>
#include <string>

namespace {

// The trace line of each rule that refuses a text, formatted once: refusals are common and their
// trace is usually dropped, so formatting it per text would cost more than reading the text. The
// lines are what DebugTrace writes for the same pattern (empty where it would write nothing).
std::u16string_view refusalTrace(Rejection rejection)
{
    constexpr std::size_t kRuleCount = static_cast<std::size_t>(Rejection::AccountMovement) + 1;
    static const std::array<std::u16string, kRuleCount> lines = [] {
        std::array<std::u16string, kRuleCount> formatted;
        for (std::size_t rule = 0; rule < kRuleCount; ++rule) {
            const TraceArg name = traceArg(rejectionRule(static_cast<Rejection>(rule)));
            if (formatTrace(u"current: refused by the %s rule", &name, 1, formatted[rule]))
                formatted[rule] += u"\r\n";
        }
        return formatted;
    }();
    return lines[static_cast<std::size_t>(rejection)];
}

} // namespace

std::int32_t parseCurrentFormat(const ReceivedMessage& message, ExpenseRecord& record, Rejection* why, bool quiet)
{
    Rejection rejection = Rejection::UnknownSender;
    // An RCS message stored as its JSON is read, and kept, as its text.
    const RuleText& text = ruleTextOf(message);
    // An issuer's number says the family; a card program's shared number and any other number
    // leave it to the card name in the text, and from any other number the text must be an
    // unmistakable approval.
    const std::u16string_view sender = message.sender();
    const IssuerFamily* family = familyForSender(sender);
    const bool programNumber = !family && isCardProgramNumber(sender);
    const SenderTrust trust = family || programNumber ? SenderTrust::IssuerNumber : SenderTrust::UnknownNumber;
    if (!family)
        family = familyNamedIn(text.cleaned());
    if (family) {
        ApprovalReading reading;
        rejection = readApprovalText(text.cleaned(), *family, trust, reading);
        if (const std::u16string_view trace = refusalTrace(rejection); !quiet && rejection != Rejection::None && !trace.empty())
            DebugOutput(trace);
        if (rejection == Rejection::None) {
            setApprovalFields(record, reading.cardType, message);
            if (text.rcs)
                copyText(record.message, *text.rcs);
            if (reading.cancellation)
                record.expenseType = kExpenseCancellation;
            record.amount = reading.cancellation ? -reading.amount : reading.amount;
            copyText(record.storeName, reading.shop);
        }
    }
    if (why)
        *why = rejection;
    return rejection == Rejection::None ? 1 : 0;
}
