#pragma once
// The banks whose BC cards have rows of their own in the card-type table: a plain card's row and a
// check card's row each. Every other BC card has none in 2010's table.

#include "parser/CardTypes.h"

#include <cstdint>
#include <string_view>

struct BcBank {
    std::u16string_view name;
    std::int32_t plainRow;
    std::int32_t checkRow;
};

inline constexpr BcBank kBcBanks[] = {
    {u"우리BC", kCardWooriBc, kCardWooriBcCheck},
    {u"농협BC", kCardNhBc, kCardNhBcCheck},
    {u"신한BC", kCardShinhanBc, kCardShinhanBcCheck},
    {u"하나BC", kCardHanaBc, kCardHanaBcCheck},
    {u"기업BC", kCardIbkBc, kCardIbkBcCheck},
};

// The bank whose BC card the word begins with, or nullptr.
inline const BcBank* bcBankOf(std::u16string_view cardWord)
{
    for (const BcBank& bank : kBcBanks) {
        if (cardWord.starts_with(bank.name))
            return &bank;
    }
    return nullptr;
}
