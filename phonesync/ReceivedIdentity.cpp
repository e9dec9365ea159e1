#include "phonesync/ReceivedIdentity.h"

#include "phonesync/ReceiveTime.h"
#include "phonesync/SenderNumber.h"
#include "platform/TextConvert.h"

namespace {

std::int64_t wholeSecondsOf(std::int64_t milliseconds)
{
    const std::int64_t quotient = milliseconds / 1000;
    return (milliseconds % 1000 != 0 && milliseconds < 0) ? quotient - 1 : quotient;
}

} // namespace

MessageIdentity identityOfReceived(std::string_view sender, std::int64_t unixMilliseconds, std::u16string body)
{
    return MessageIdentity{toUtf16(koreanSenderNumber(sender)), wholeSecondsOf(unixMilliseconds), std::move(body)};
}

std::optional<MessageIdentity> identityOfLocalRecord(const IncomingSms& message)
{
    std::int64_t seconds = 0;
    if (!unixSecondsOfLocalFileTime(message.receivedAt, seconds))
        return std::nullopt;
    return MessageIdentity{toUtf16(koreanSenderNumber(toUtf8(message.sender))), seconds, message.body};
}
