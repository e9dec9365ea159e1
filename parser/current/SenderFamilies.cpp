// Which issuer family a sender number belongs to. Numbers arrive as the phone shows them:
// "15881688", "1588-1688", "+82 1588 1688" are one number.

#include "parser/current/IssuerFamily.h"

#include <array>

namespace {

constexpr const IssuerFamily* kFamilies[] = {
    &kKbFamily,  &kShinhanFamily, &kSamsungFamily, &kHyundaiFamily, &kLotteFamily, &kCitiFamily,
    &kBcFamily,  &kWooriFamily,   &kHanaFamily,    &kNhFamily,      &kJeonbukFamily,
};

constexpr std::size_t kNumberCapacity = 16;

constexpr std::u16string_view kCardProgramNumbers[] = {u"18990030"};

// The digits of a sender number without separators and without the country code +82; false when
// it holds anything else or is too long to be an issuer's number.
bool plainDigits(std::u16string_view sender, std::array<char16_t, kNumberCapacity>& digits, std::size_t& length)
{
    if (sender.starts_with(u"+82"))
        sender.remove_prefix(3);
    length = 0;
    for (const char16_t c : sender) {
        if (c == u'-' || c == u' ')
            continue;
        if (c < u'0' || c > u'9' || length == kNumberCapacity)
            return false;
        digits[length++] = c;
    }
    return length > 0;
}

} // namespace

std::span<const IssuerFamily* const> allFamilies()
{
    return kFamilies;
}

const IssuerFamily* familyForSender(std::u16string_view sender)
{
    std::array<char16_t, kNumberCapacity> digits;
    std::size_t length = 0;
    if (!plainDigits(sender, digits, length))
        return nullptr;
    const std::u16string_view number(digits.data(), length);
    for (const IssuerFamily* family : kFamilies) {
        for (const std::u16string_view known : family->senders)
            if (known == number)
                return family;
    }
    return nullptr;
}

bool isCardProgramNumber(std::u16string_view sender)
{
    std::array<char16_t, kNumberCapacity> digits;
    std::size_t length = 0;
    if (!plainDigits(sender, digits, length))
        return false;
    const std::u16string_view number(digits.data(), length);
    for (const std::u16string_view known : kCardProgramNumbers)
        if (known == number)
            return true;
    return false;
}
