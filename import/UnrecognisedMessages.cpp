#include "import/UnrecognisedMessages.h"

#include "import/MessageIdentity.h"
#include "parser/taught/SpendingLook.h"
#include "platform/FixedText.h"

std::optional<UnrecognisedMessage> unrecognisedMessageOf(const StoredMessage& message, const ParseOutcome& outcome,
                                                         MessageFormats formats)
{
    if (outcome.acceptedBy != AcceptedBy::None || !looksLikeSpending(textOf(message.sender), textOf(message.body)))
        return std::nullopt;
    UnrecognisedMessage kept;
    kept.origin = originOfMessage(message);
    kept.text = std::u16string(textOf(message.body));
    kept.reason = unrecognisedReason(message, outcome, formats);
    return kept;
}

UnrecognisedAdd keepUnrecognised(ExpenseDAO& store, const UnrecognisedMessage& message)
{
    return UnrecognisedTexts(store).add(message.origin, message.text, message.reason);
}
