#pragma once
// The card-type table. The row index is the cardType stored in data.db, so the order is fixed:
// rows are only ever appended (rows 20 on are cards that today's texts name and 2010 had no row for).

#include <cstdint>
#include <string_view>

constexpr int kCardTypeCount = 27;

// Rows appended after the 20 of 2010.
enum AppendedCardType : std::int32_t {
    kCardWoori = 20,      // "우리카드"
    kCardHana = 21,       // "하나카드"
    kCardNh = 22,         // "NH카드"
    kCardBc = 23,         // "BC카드"
    kCardShinhanCheck = 24, // "신한체크"
    kCardWooriCheck = 25, // "우리체크"
    kCardHanaCheck = 26,  // "하나체크"
};

extern const char16_t g_cardTypeNames[kCardTypeCount][20];

// The name of a card type; the empty text for an index outside the table.
std::u16string_view cardTypeName(std::int32_t cardType);

// The index of the first row equal to the name (whole text, case-sensitive), or -1.
std::int32_t cardTypeIndex(std::u16string_view name);
