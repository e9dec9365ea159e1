#include "parser/BcCardParser.h"

#include "parser/BcBanks.h"
#include "parser/CardSmsParser.h"
#include "platform/DebugTrace.h"
#include "platform/FixedText.h"

#include <limits>

std::int32_t parseBcCard(const ReceivedMessage& message, ExpenseRecord& record)
{
    const std::u16string_view text = stripForwardMark(message.body());
    if (!text.starts_with(u'['))
        return 0;

    const MessageWords words = splitWords(text, 8);
    const std::u16string_view head = words[0];
    std::size_t cardPosition = 2;
    // Layout C carries no amount; 0 rather than whatever the record held before.
    std::int32_t amount = 0;
    std::u16string_view amountText;
    if (head.ends_with(u'원')) {
        cardPosition = 1;
        const std::size_t bracket = head.find(u']');
        amountText = bracket == std::u16string_view::npos ? head : head.substr(bracket + 1);
    } else if (head.ends_with(u']')) {
        amountText = words[1];
    }
    if (!amountText.empty() && !readAmountText(amountText, amount))
        return 0;
    record.amount = amount;
    record.expenseType = kExpenseApproval;

    const std::u16string_view cardWord = words[cardPosition];
    const BcBank* bank = bcBankOf(cardWord);
    if (!bank)
        return 0;
    if (text.starts_with(u"[체크")) {
        record.cardType = bank->checkRow;
    } else if (text.starts_with(u"[승인취소")) {
        // The smallest 32-bit amount has no positive counterpart, so its cancellation cannot be
        // booked; rejecting beats storing a wrong sign.
        if (amount == std::numeric_limits<std::int32_t>::min()) {
            DebugTrace(u"amount out of range: %s", amountText);
            return 0;
        }
        record.expenseType = kExpenseCancellation;
        record.amount = -amount;
        // The message names the bank but not the kind of card; the plain card is the bank's
        // usual one, and anything else would keep a card type from an earlier message.
        record.cardType = bank->plainRow;
    } else {
        record.cardType = bank->plainRow;
    }
    copyText(record.message, message.body());

    std::size_t shopPosition = cardPosition + 2;
    if (cardWord.ends_with(u')'))
        shopPosition = cardPosition + 4;
    else if (cardWord.ends_with(u'님'))
        shopPosition = cardPosition + 3;
    copyText(record.storeName, words[shopPosition]);
    return 1;
}
