/*
 * Reads a Hyundai card approval by fixed word positions, accepting it only if the approval word
 * stands right behind the amount.
 */
#include "parser/HyundaiCardParser.h"

#include "parser/CardSmsParser.h"
#include "parser/CardTypes.h"
#include "platform/DebugTrace.h"
#include "platform/FixedText.h"

std::int32_t parseHyundaiCard(const ReceivedMessage& message, ExpenseRecord& record)
{
    const std::u16string_view text = stripForwardMark(message.body());
    if (!text.starts_with(u"[현대카드"))
        return 0;

    setApprovalFields(record, kCardHyundai, message);
    const MessageWords words = splitWords(text, 6);
    if (words[4] != u"정상승인")
        return 0;
    copyText(record.storeName, words[5]);
    DebugTrace(u"%s: %s", u"str4", words[3]);
    // The word is cut at its first "원", so "12,000원" is read from "12,000" and gives 12000.
    if (!readAmount(words[3], AmountRule::ContainsWonCut, record.amount))
        return 0;
    return 1;
}
