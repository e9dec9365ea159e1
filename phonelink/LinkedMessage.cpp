#include "phonelink/LinkedMessage.h"

LinkSkip skipReasonOf(const LinkedMessage& message)
{
    if (message.type != kReceivedMessageType)
        return LinkSkip::notReceived;
    if (message.body.empty())
        return LinkSkip::noText;
    if (message.addresses.empty() || message.addresses.front().empty())
        return LinkSkip::noSender;
    return LinkSkip::none;
}

BackupMessage backupMessageOf(const LinkedMessage& message)
{
    return BackupMessage{message.addresses.front(), message.body, message.dateMs};
}

const char* skipReasonText(LinkSkip reason)
{
    switch (reason) {
    case LinkSkip::none:
        break;
    case LinkSkip::notReceived:
        return "not a received message";
    case LinkSkip::noText:
        return "no text";
    case LinkSkip::noSender:
        return "no sender";
    }
    return "";
}
