#include "parser/JeonbukBankParser.h"

#include "parser/CardSmsParser.h"
#include "parser/CardTypes.h"
#include "platform/FixedText.h"

std::int32_t parseJeonbukBank(const ReceivedMessage& message, ExpenseRecord& record)
{
    const std::u16string_view text = stripForwardMark(message.body());
    if (!text.starts_with(u"[전북은행]"))
        return 0;

    setApprovalFields(record, kCardJeonbukBank, message);
    const MessageWords words = splitWords(text, 7);
    // Only the shape of the date and time is checked; the expense takes the time of receipt.
    if (!hasCharacterAt(words[4], 2, u'/') || !hasCharacterAt(words[5], 2, u':') || !hasCharacterAt(words[5], 5, u':'))
        return 0;
    copyText(record.storeName, words[6]);
    if (!readAmount(words[2], AmountRule::EndsWithWon, record.amount))
        return 0;
    return 1;
}
