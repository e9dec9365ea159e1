#include "import/MessageIdentity.h"

#include "msgstore/ReceiveTime.h"
#include "platform/FixedText.h"

MessageOrigin originOfMessage(const StoredMessage& message)
{
    MessageOrigin origin;
    origin.sender = trimmedSender(textOf(message.sender));
    origin.receivedAt = expenseTimeOfMessage(message).value_or(std::u16string(textOf(message.messageTime)));
    origin.textDigest = messageTextDigest(textOf(message.body));
    return origin;
}
