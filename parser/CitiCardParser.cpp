/*
 * Reads a Citi card approval by fixed word positions, with one exact word as proof of the layout.
 */
#include "parser/CitiCardParser.h"

#include "parser/CardSmsParser.h"
#include "parser/CardTypes.h"
#include "platform/FixedText.h"

std::int32_t parseCitiCard(const ReceivedMessage& message, ExpenseRecord& record)
{
    const std::u16string_view text = stripForwardMark(message.body());
    if (!text.starts_with(u"씨티카드"))
        return 0;

    setApprovalFields(record, kCardCiti, message);
    const MessageWords words = splitWords(text, 8);
    if (words[2] != u"승인내역")
        return 0;
    copyText(record.storeName, words[5]);
    // Requiring the closing "원" rejects a text whose amount does not stand at word 6.
    if (!readAmount(words[6], AmountRule::EndsWithWon, record.amount))
        return 0;
    return 1;
}
