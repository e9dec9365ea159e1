#pragma once
// The card-type table. The row index is the cardType stored in data.db, so the order is fixed.

#include <cstdint>
#include <string_view>

constexpr int kCardTypeCount = 20;

extern const char16_t g_cardTypeNames[kCardTypeCount][20];

// The name of a card type; the empty text for an index outside the table.
std::u16string_view cardTypeName(std::int32_t cardType);

// The index of the first row equal to the name (whole text, case-sensitive), or -1.
std::int32_t cardTypeIndex(std::u16string_view name);
