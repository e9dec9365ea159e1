#pragma once
// The sender family of a taught layout: the card issuer family of the number when the parser knows
// it (every number of the family gives one key, parser/current/IssuerFamily.h), else the number
// itself without separators, "+82" and a trunk zero (a bank nobody collected: its layouts take only
// its own number's texts). Empty for an empty sender.

#include <string>
#include <string_view>

std::u16string senderFamilyKey(std::u16string_view sender);
