/*
 * Translates between a card type's number and its name through one table, where the row position
 * is the number.
 */
#include "parser/CardTypes.h"

const char16_t g_cardTypeNames[kCardTypeCount][20] = {
    u"삼성카드",   u"현대카드",   u"신한카드",   u"롯데카드", u"KB카드",
    u"씨티카드",   u"우리BC",     u"농협BC체크", u"전북은행", u"NH체크",
    u"신한BC",     u"신한BC체크", u"농협BC",     u"우리BC체크", u"하나BC",
    u"하나BC체크", u"기업BC",     u"기업BC체크", u"동양CMA체크", u"KB체크",
    u"우리카드",   u"하나카드",   u"NH카드",     u"BC카드",   u"신한체크",
    u"우리체크",   u"하나체크",   u"토스뱅크체크", u"카카오뱅크체크", u"케이뱅크체크",
};

std::u16string_view cardTypeName(std::int32_t cardType)
{
    if (cardType < 0 || cardType >= kCardTypeCount)
        return {};
    return g_cardTypeNames[cardType];
}

std::int32_t cardTypeIndex(std::u16string_view name)
{
    for (std::int32_t i = 0; i < kCardTypeCount; ++i) {
        // The row is compared up to its terminating zero, not over all 20 characters; no row is
        // empty, so an empty name gives -1.
        if (name == g_cardTypeNames[i])
            return i;
    }
    return -1;
}
