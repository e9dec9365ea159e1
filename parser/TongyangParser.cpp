#include "parser/TongyangParser.h"

#include "parser/CardSmsParser.h"
#include "platform/FixedText.h"

namespace {

constexpr std::int32_t kTongyangCmaCheck = 18; // "동양CMA체크"

} // namespace

std::int32_t parseTongyang(const StoredMessage& message, ExpenseRecord& record)
{
    const std::u16string_view text = stripForwardMark(textOf(message.body));
    if (!text.starts_with(u"[동양]"))
        return 0;

    setApprovalFields(record, kTongyangCmaCheck, message);
    const MessageWords words = splitWords(text, 7);
    copyText(record.storeName, words[6]);
    if (!readAmount(words[5], AmountRule::NoCheck, record.amount))
        return 0;
    return 1;
}
