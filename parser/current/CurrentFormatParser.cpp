#include "parser/current/CurrentFormatParser.h"

#include "parser/CardSmsParser.h"
#include "parser/current/TextCleanup.h"
#include "platform/DebugTrace.h"
#include "platform/FixedText.h"

std::int32_t parseCurrentFormat(const StoredMessage& message, ExpenseRecord& record, Rejection* why)
{
    Rejection rejection = Rejection::UnknownSender;
    CleanText text;
    cleanMessageText(textOf(message.body), text);
    // An issuer's number says the family; from any other number, the card name in the text does,
    // and the text must be an unmistakable approval.
    const IssuerFamily* family = familyForSender(textOf(message.sender));
    const SenderTrust trust = family ? SenderTrust::IssuerNumber : SenderTrust::UnknownNumber;
    if (!family)
        family = familyNamedIn(text.view());
    if (family) {
        ApprovalReading reading;
        rejection = readApprovalText(text.view(), *family, trust, reading);
        if (rejection != Rejection::None)
            DebugTrace(u"current: refused by the %s rule", rejectionRule(rejection));
        if (rejection == Rejection::None) {
            setApprovalFields(record, reading.cardType, message);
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
