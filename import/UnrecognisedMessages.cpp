#include "import/UnrecognisedMessages.h"

#include "import/MessageIdentity.h"
#include "parser/taught/SpendingLook.h"

std::optional<UnrecognisedMessage> unrecognisedMessageOf(const ReceivedMessage& message, const ParseOutcome& outcome,
                                                         MessageFormats formats)
{
    if (outcome.acceptedBy != AcceptedBy::None || !looksLikeSpending(message))
        return std::nullopt;
    UnrecognisedMessage kept;
    kept.origin = originOfMessage(message);
    kept.text = std::u16string(message.body());
    kept.reason = unrecognisedReason(message, outcome, formats);
    return kept;
}

UnrecognisedAdd keepUnrecognised(ExpenseDAO& store, const UnrecognisedMessage& message)
{
    return UnrecognisedTexts(store).add(message.origin, message.text, message.reason);
}
