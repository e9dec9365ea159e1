#include "parser/LotteCardParser.h"

#include "parser/CardSmsParser.h"
#include "parser/CardTypes.h"
#include "platform/FixedText.h"

std::int32_t parseLotteCard(const ReceivedMessage& message, ExpenseRecord& record)
{
    const std::u16string_view text = stripForwardMark(message.body());
    if (!text.starts_with(u"롯데카드"))
        return 0;

    setApprovalFields(record, kCardLotte, message);
    const MessageWords words = splitWords(text, 7);
    // Lump sum and instalments are booked alike; the number of instalments is not kept. A kind that
    // cancels ("할부(11)취소") is no payment: booking it would count the cancelled purchase twice.
    if (!words[3].starts_with(u"일시") && !words[3].starts_with(u"할부"))
        return 0;
    if (words[3].find(u"취소") != std::u16string_view::npos)
        return 0;
    copyText(record.storeName, words[6]);
    if (!readAmount(words[2], AmountRule::ContainsWon, record.amount))
        return 0;
    return 1;
}
