/*
 * Reads a Shinhan card approval, where the form of the amount word decides which word is the shop.
 */
#include "parser/ShinhanCardParser.h"

#include "parser/CardSmsParser.h"
#include "parser/CardTypes.h"
#include "platform/DebugTrace.h"
#include "platform/FixedText.h"

std::int32_t parseShinhanCard(const ReceivedMessage& message, ExpenseRecord& record)
{
    const std::u16string_view text = stripForwardMark(message.body());
    if (!text.starts_with(u"신한카드정상승인"))
        return 0;

    setApprovalFields(record, kCardShinhan, message);
    const MessageWords words = splitWords(text, 6);
    const std::u16string_view amountWord = words[3];
    DebugTrace(u"%s: %s", u"str4", amountWord);
    if (!readAmount(amountWord, AmountRule::ContainsWonCut, record.amount))
        return 0;
    // readAmount cuts only its own copy, so amountWord still has its ending: "50,000원(3개월)" gives
    // 50000 and shop word 4, "8,000원" gives 8000 and shop word 5.
    const bool shopFollowsAmount = amountWord.ends_with(u')');
    copyText(record.storeName, words[shopFollowsAmount ? 4 : 5]);
    return 1;
}
