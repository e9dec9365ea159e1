/*
 * Books a text with the Tongyang heading as a CMA check card expense, taking shop and amount from
 * fixed word positions.
 */
#include "parser/TongyangParser.h"

#include "parser/CardSmsParser.h"
#include "parser/CardTypes.h"
#include "platform/FixedText.h"

std::int32_t parseTongyang(const ReceivedMessage& message, ExpenseRecord& record)
{
    const std::u16string_view text = stripForwardMark(message.body());
    if (!text.starts_with(u"[동양]"))
        return 0;

    setApprovalFields(record, kCardTongyangCmaCheck, message);
    const MessageWords words = splitWords(text, 7);
    copyText(record.storeName, words[6]);
    // The shop is already stored when an amount beyond 32 bits rejects the message here.
    if (!readAmount(words[5], AmountRule::NoCheck, record.amount))
        return 0;
    return 1;
}
