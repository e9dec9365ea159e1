/*
 * Reads a Samsung card approval whose shop and amount positions move with the bonus club word.
 */
#include "parser/SamsungCardParser.h"

#include "parser/CardSmsParser.h"
#include "parser/CardTypes.h"
#include "platform/FixedText.h"

namespace {

constexpr std::u16string_view kBonusClub = u"보너스클럽";

} // namespace

std::int32_t parseSamsungCard(const ReceivedMessage& message, ExpenseRecord& record)
{
    const std::u16string_view text = stripForwardMark(message.body());
    if (!text.starts_with(u"삼성카드") && !text.starts_with(u"삼성가족카드"))
        return 0;

    setApprovalFields(record, kCardSamsung, message);
    const MessageWords words = splitWords(text, 8);
    // Only the shape of the date and time is checked; the expense takes the time of receipt.
    if (!hasCharacterAt(words[1], 2, u'/') || !hasCharacterAt(words[2], 2, u':'))
        return 0;

    std::size_t shopWord = 3;
    AmountRule rule = AmountRule::EndsWithWon;
    // This test comes first, so it wins if both words match. Its amount word needs no "원", and a
    // word without digits is accepted as 0.
    if (words[3] == kBonusClub) {
        shopWord = 4;
        rule = AmountRule::NoCheck;
    } else if (words[4] == kBonusClub) {
        shopWord = 5;
    }
    copyText(record.storeName, words[shopWord]);
    // The amount directly follows the shop in each layout: word 4, 5 or 6, all within the 8 words
    // split.
    if (!readAmount(words[shopWord + 1], rule, record.amount))
        return 0;
    return 1;
}
