#include "msgstore/ReceivedMessage.h"

#include "platform/FixedText.h"
#include "platform/ReceiveTime.h"
#include "platform/TextConvert.h"

ReceivedMessage::ReceivedMessage(const StoredMessage& record)
    : record_(record), sender_(textOf(record.sender)), body_(textOf(record.body)), storeTime_(textOf(record.messageTime))
{
}

const std::optional<std::u16string>& ReceivedMessage::receivedAt() const
{
    if (!receivedAt_)
        receivedAt_.emplace(expenseTimeOfStoreTime(storeTime_));
    return *receivedAt_;
}

const std::string& ReceivedMessage::bodyUtf8() const
{
    if (!bodyUtf8_)
        bodyUtf8_.emplace(toUtf8(body_));
    return *bodyUtf8_;
}

std::u16string_view ReceivedMessage::trimmedSender() const { return withoutEdgeBlanks(sender_); }

MessageKey ReceivedMessage::key() const
{
    const std::optional<std::u16string>& received = receivedAt();
    return MessageKey{trimmedSender(), received ? std::u16string_view(*received) : storeTime_, bodyUtf8()};
}
