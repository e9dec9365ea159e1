// Which issuer family a sender number belongs to. Numbers arrive as the phone shows them:
// "15881688", "1588-1688", "+82 1588 1688" are one number.

#include "parser/current/IssuerFamily.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr const IssuerFamily* kFamilies[] = {
    &kKbFamily,  &kShinhanFamily, &kSamsungFamily, &kHyundaiFamily, &kLotteFamily, &kCitiFamily,
    &kBcFamily,  &kWooriFamily,   &kHanaFamily,    &kNhFamily,      &kJeonbukFamily,  &kTossBankFamily,
    &kKakaoBankFamily, &kKbankFamily, &kTossFamily, &kKakaoPayFamily, &kNaverPayFamily,
};

constexpr std::size_t kMaxDigits = 16;

constexpr std::u16string_view kCardProgramNumbers[] = {u"18990030"};

// A number as one integer, so that every message costs one conversion and a binary search instead
// of a text compare against each known number. The digit count sits above the value (16 digits
// stay below 2^54), so "0123" and "123" stay apart.
using NumberKey = std::uint64_t;

// The key of a sender number without separators and without the country code +82; none when it
// holds anything else or is too long to be an issuer's number.
std::optional<NumberKey> numberKey(std::u16string_view sender)
{
    if (sender.starts_with(u"+82"))
        sender.remove_prefix(3);
    std::uint64_t value = 0;
    std::uint64_t length = 0;
    for (const char16_t c : sender) {
        if (c == u'-' || c == u' ')
            continue;
        if (c < u'0' || c > u'9' || length == kMaxDigits)
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - u'0');
        ++length;
    }
    if (length == 0)
        return std::nullopt;
    return (length << 56) | value;
}

using KeyedFamily = std::pair<NumberKey, const IssuerFamily*>;

// Every family's numbers by key; where two families list one number, the earlier family in
// kFamilies keeps it (the stable sort leaves it first among equals).
const std::vector<KeyedFamily>& familiesByNumber()
{
    static const std::vector<KeyedFamily> table = [] {
        std::vector<KeyedFamily> keyed;
        for (const IssuerFamily* family : kFamilies)
            for (const std::u16string_view known : family->senders)
                if (const std::optional<NumberKey> key = numberKey(known))
                    keyed.emplace_back(*key, family);
        std::ranges::stable_sort(keyed, {}, &KeyedFamily::first);
        return keyed;
    }();
    return table;
}

} // namespace

std::span<const IssuerFamily* const> allFamilies()
{
    return kFamilies;
}

const IssuerFamily* familyForSender(std::u16string_view sender)
{
    const std::optional<NumberKey> key = numberKey(sender);
    if (!key)
        return nullptr;
    const std::vector<KeyedFamily>& table = familiesByNumber();
    const auto found = std::ranges::lower_bound(table, *key, {}, &KeyedFamily::first);
    return found != table.end() && found->first == *key ? found->second : nullptr;
}

bool isCardProgramNumber(std::u16string_view sender)
{
    const std::optional<NumberKey> key = numberKey(sender);
    if (!key)
        return false;
    return std::ranges::any_of(kCardProgramNumbers,
                               [&](std::u16string_view known) { return numberKey(known) == key; });
}
