#include "parser/taught/SpendingLook.h"

#include "parser/current/CurrentFormatParser.h"
#include "parser/current/IssuerFamily.h"
#include "parser/current/RuleText.h"

bool looksLikeSpending(const ReceivedMessage& message)
{
    const std::u16string_view text = ruleTextOf(message).cleaned();
    const std::u16string_view sender = message.sender();
    const TextSigns signs = textSigns(text);
    if (signs.verdict != Rejection::None || !signs.amount)
        return false;
    // "결제" says payment in the texts of the newer banks ("3,000원 결제 | 가게"); the notices that
    // use it ("결제예정", "결제대금") were set apart above.
    const bool approval = signs.approvalWord || text.find(u"결제") != std::u16string_view::npos;
    return approval || familyForSender(sender) != nullptr || isCardProgramNumber(sender);
}

std::u16string unrecognisedReason(const ReceivedMessage& message, const ParseOutcome& outcome, MessageFormats formats)
{
    Rejection rejection = outcome.rejection;
    if (formats == MessageFormats::Classic) {
        // Today's recognizer was not asked: what it would have said, without its trace line.
        ExpenseRecord scratch{};
        const bool taken = parseCurrentFormat(message, scratch, &rejection, /*quiet=*/true) == 1;
        if (taken)
            return u"option rule: a text of today's formats, and the option \"최신 카드문자 형식 인식\" is off";
    }
    if (rejection == Rejection::None || rejection == Rejection::UnknownSender)
        return familyForSender(message.sender())
                   ? u"not in a 2010 shape of this number's issuer, nor in a taught layout"
                   : std::u16string(rejectionText(Rejection::UnknownSender));
    return std::u16string(rejectionText(rejection));
}
