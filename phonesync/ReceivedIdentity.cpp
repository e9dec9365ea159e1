/*
 * Builds a message's identity with its moment in whole seconds: a received message's sender is
 * used as given, while a local record's goes through koreanSenderNumber first, so that differently
 * written numbers compare equal.
 */
#include "phonesync/ReceivedIdentity.h"

#include "phonesync/SenderNumber.h"
#include "platform/ReceiveTime.h"
#include "platform/TextConvert.h"

MessageIdentity identityOfReceived(const IncomingSms& message, std::int64_t unixMilliseconds)
{
    return MessageIdentity{message.sender, wholeSecondsOf(unixMilliseconds), message.body};
}

std::optional<MessageIdentity> identityOfLocalRecord(const IncomingSms& message)
{
    std::int64_t seconds = 0;
    if (!unixSecondsOfLocalFileTime(message.receivedAt, seconds))
        return std::nullopt;
    return MessageIdentity{toUtf16(koreanSenderNumber(toUtf8(message.sender))), seconds, message.body};
}
