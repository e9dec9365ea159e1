/*
 * Reads a KB card approval, letting the opening marker choose between the credit and the check
 * card type.
 */
#include "parser/KbCardParser.h"

#include "parser/CardSmsParser.h"
#include "parser/CardTypes.h"
#include "platform/FixedText.h"

namespace {

struct KbMarker {
    std::u16string_view marker;
    std::int32_t cardType;
};

// The closing bracket is part of each marker, so no marker is the beginning of another and their
// order does not matter.
constexpr KbMarker kMarkers[] = {
    {u"[KB카드]", kCardKb},
    {u"[KB체크]", kCardKbCheck},
    {u"[KB듀얼체크]", kCardKbCheck}, // a dual check card is booked as "KB체크"
};

} // namespace

std::int32_t parseKbCard(const ReceivedMessage& message, ExpenseRecord& record)
{
    const std::u16string_view text = stripForwardMark(message.body());

    const KbMarker* matched = nullptr;
    for (const KbMarker& marker : kMarkers) {
        if (text.starts_with(marker.marker)) {
            matched = &marker;
            break;
        }
    }
    // The ending is tested on the stripped text; on the raw body a forwarded "사용[FW]" would fail.
    if (!matched || !text.ends_with(u"사용"))
        return 0;

    setApprovalFields(record, matched->cardType, message);
    const MessageWords words = splitWords(text, 7);
    copyText(record.storeName, words[3]);
    if (!readAmount(words[4], AmountRule::EndsWithWon, record.amount))
        return 0;
    return 1;
}
