#pragma once
// One fixed colour per card type, the same at every opening of the chart. The 27 cards of the
// table have colours picked to stay apart on white and from each other (by the CIEDE2000 colour
// difference, at least 12 for every pair; the two cards of the list's filter, KB카드 and 하나BC,
// the furthest apart); cards appended after them get a colour of their own from their index, so
// any index the store may hold has one.

#include <QColor>
#include <cstdint>

QColor cardColour(std::int32_t cardType);

// How many cards have a picked colour (the rest are spread by their index).
inline constexpr int kPickedCardColours = 30;
