#pragma once
// The sender family of a taught layout: the card issuer family of the number when the parser knows
// it (every number of the family gives one key, parser/current/IssuerFamily.h), else the number
// itself without separators, "+82" and a trunk zero (a bank nobody collected: its layouts take only
// its own number's texts). Empty for an empty sender.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

std::u16string senderFamilyKey(std::u16string_view sender);

// The sender's number as an integer, without making a text, for the look-up of every message:
// its digits without separators, "+82" and leading zeros (at most 18 of them); nothing for a sender
// name. TaughtLayouts files a family's layouts under every number of the family.
std::optional<std::uint64_t> senderNumber(std::u16string_view sender);
// A key that senderFamilyKey gave as an integer, by the same rule; nothing for a sender name's key.
std::optional<std::uint64_t> familyKeyNumber(std::u16string_view key);
