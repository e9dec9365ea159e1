/*
 * Books a text with the check-approval heading as an NH check card expense, taking shop and amount
 * from fixed word positions.
 */
#include "parser/CheckApprovalParser.h"

#include "parser/CardSmsParser.h"
#include "parser/CardTypes.h"
#include "platform/FixedText.h"

std::int32_t parseCheckApproval(const ReceivedMessage& message, ExpenseRecord& record)
{
    const std::u16string_view text = stripForwardMark(message.body());
    if (!text.starts_with(u"[체크승인]"))
        return 0;

    setApprovalFields(record, kCardNhCheck, message);
    const MessageWords words = splitWords(text, 7);
    copyText(record.storeName, words[5]);
    // With no entry condition on the word, only a number beyond 32 bits rejects here.
    if (!readAmount(words[1], AmountRule::NoCheck, record.amount))
        return 0;
    return 1;
}
