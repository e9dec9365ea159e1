/*
 * Turns a message's sender into the key its layouts are filed under, and turns keys and senders
 * into integers for a quick look-up. senderFamilyKey makes the text key and familyKeyNumber reads
 * it back, while senderNumber goes straight from the sender to an integer. The functions have to
 * agree on separators, "+82" and leading zeros, or a layout filed under one form would not be
 * found under another.
 */
#include "parser/taught/SenderFamilyKey.h"

#include "parser/current/IssuerFamily.h"

namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

std::u16string_view trimmed(std::u16string_view sender)
{
    while (!sender.empty() && isBlank(sender.front()))
        sender.remove_prefix(1);
    while (!sender.empty() && isBlank(sender.back()))
        sender.remove_suffix(1);
    return sender;
}

constexpr std::size_t kMostDigits = 18;

} // namespace

std::optional<std::uint64_t> familyKeyNumber(std::u16string_view key)
{
    // Eighteen digits stay below 10^18, so the sum below cannot overflow 64 bits. A key of zeros
    // alone gives nothing, as senderNumber does for such a sender.
    if (key.empty() || key.size() > kMostDigits || key.front() == u'0')
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char16_t c : key) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - u'0');
    }
    return value;
}

std::optional<std::uint64_t> senderNumber(std::u16string_view sender)
{
    sender = trimmed(sender);
    if (sender.starts_with(u"+82"))
        sender.remove_prefix(3);
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (const char16_t c : sender) {
        // Zeros are passed over only before the first other digit: "010-1234-5678" gives
        // 1012345678, its later zero kept.
        if (c == u'-' || c == u' ' || (c == u'0' && digits == 0))
            continue;
        if (c < u'0' || c > u'9' || ++digits > kMostDigits)
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - u'0');
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}

std::u16string senderFamilyKey(std::u16string_view sender)
{
    sender = trimmed(sender);
    if (sender.empty())
        return {};
    // Every number of a known issuer stands for its family, named by the family's first number.
    if (const IssuerFamily* family = familyForSender(sender); family && !family->senders.empty())
        return std::u16string(family->senders.front());
    std::u16string_view number = sender;
    if (number.starts_with(u"+82"))
        number.remove_prefix(3);
    std::u16string digits;
    for (const char16_t c : number) {
        if (c == u'-' || c == u' ')
            continue;
        if (c < u'0' || c > u'9')
            return std::u16string(sender); // a sender name, not a number: kept as it is
        digits.push_back(c);
    }
    // "+82 10-1234-5678" and "010-1234-5678" are one number: the trunk zero goes as the country
    // code does.
    const std::size_t first = digits.find_first_not_of(u'0');
    // A sender of zeros alone keeps them, so its key is not empty.
    return first == std::u16string::npos ? digits : digits.substr(first);
}
