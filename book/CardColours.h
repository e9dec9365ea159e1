#pragma once
// One fixed colour per card type, the same at every opening of the chart. The 20 cards of the
// table have colours picked to stay apart on white (the two cards of the list's filter, KB카드 and
// 하나BC, the furthest apart); cards appended after them get a colour of their own from their index,
// so any index the store may hold has one.

#include <QColor>
#include <cstdint>

QColor cardColour(std::int32_t cardType);
