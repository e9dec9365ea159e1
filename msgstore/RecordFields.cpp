#include "msgstore/RecordFields.h"

#include "platform/FixedText.h"
#include "platform/ReceiveTime.h"

#include <string>
#include <string_view>

namespace {

constexpr std::uint16_t kTimePosition = 3;
constexpr std::uint16_t kSenderPosition = 4;
constexpr std::uint16_t kBodyPosition = 5;
constexpr std::uint16_t kExtraNumberPosition = 7;
constexpr std::uint16_t kExtraTextPosition = 8;

const EdbProperty* propertyAt(const EdbProperty* properties, std::uint16_t count, std::uint16_t position,
                              std::uint16_t type)
{
    if (!properties || position > count || properties[position - 1].type != type)
        return nullptr;
    return &properties[position - 1];
}

std::u16string_view textAt(const EdbProperty* properties, std::uint16_t count, std::uint16_t position)
{
    const EdbProperty* property = propertyAt(properties, count, position, kEdbText);
    return property ? textOf(property->value.text) : std::u16string_view();
}

std::u16string messageTimeText(const EdbProperty* properties, std::uint16_t count)
{
    const EdbProperty* property = propertyAt(properties, count, kTimePosition, kEdbFileTime);
    return property ? storeTimeOfFileTime(property->value.fileTime) : std::u16string();
}

} // namespace

void fillStoredMessage(const EdbProperty* properties, std::uint16_t count, StoredMessage& message)
{
    copyText(message.messageTime, messageTimeText(properties, count));
    const EdbProperty* extraNumber = propertyAt(properties, count, kExtraNumberPosition, kEdbInt16);
    message.extraNumber = extraNumber ? extraNumber->value.int16 : 0;
    copyText(message.extraText, textAt(properties, count, kExtraTextPosition));
    copyText(message.sender, textAt(properties, count, kSenderPosition));
    copyText(message.body, textAt(properties, count, kBodyPosition));
}
