/*
 * Copies a message's key into an origin, with the body reduced to its digest.
 */
#include "import/MessageIdentity.h"

MessageOrigin originOfMessage(const ReceivedMessage& message)
{
    const MessageKey key = message.key();
    return MessageOrigin{std::u16string(key.sender), std::u16string(key.receivedAt), messageTextDigest(key.textUtf8)};
}
