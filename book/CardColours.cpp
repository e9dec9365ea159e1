#include "book/CardColours.h"

#include "parser/CardTypes.h"

#include <array>

namespace {

// The first 20 are the classic twenty-colour chart palette; the cards appended after them got
// the colours furthest, by the CIEDE2000 difference, from those twenty and from each other, since
// the palette's own next steps of hue put 롯데카드 beside 하나체크 and 신한카드 beside NH카드.
constexpr std::array<QRgb, kPickedCardColours> kTableColours{
    0x1f77b4, // 삼성카드
    0x7f7f7f, // 현대카드
    0x2ca02c, // 신한카드
    0xd62728, // 롯데카드
    0xff7f0e, // KB카드
    0x17becf, // 씨티카드
    0x9467bd, // 우리BC
    0x8c564b, // 농협BC체크
    0xe377c2, // 전북은행
    0xbcbd22, // NH체크
    0xaec7e8, // 신한BC
    0x98df8a, // 신한BC체크
    0xc49c94, // 농협BC
    0xc5b0d5, // 우리BC체크
    0x393b79, // 하나BC
    0xffbb78, // 하나BC체크
    0xff9896, // 기업BC
    0xdbdb8d, // 기업BC체크
    0x9edae5, // 동양CMA체크
    0xf7b6d2, // KB체크
    0x6600ff, // 우리카드
    0x669988, // 하나카드
    0xbb8800, // NH카드
    0x880055, // BC카드
    0x005511, // 신한체크
    0x776600, // 우리체크
    0x006666, // 하나체크
    0x7788ff, // 토스뱅크체크
    0x995500, // 카카오뱅크체크
    0xdd1177, // 케이뱅크체크
};

static_assert(kPickedCardColours == kCardTypeCount, "every card of the table has a picked colour");

// A row index no card has (a hand-edited data.db): neutral, so it does not pass for a card.
constexpr QRgb kUnknownCard = 0x404040;

} // namespace

QColor cardColour(std::int32_t cardType)
{
    if (cardType < 0)
        return QColor(kUnknownCard);
    if (cardType < static_cast<std::int32_t>(kTableColours.size()))
        return QColor(kTableColours[static_cast<std::size_t>(cardType)]);
    // The golden angle spreads the hues of consecutive indices around the circle, and two
    // saturation and value steps keep neighbours with close hues apart.
    const int hue = static_cast<int>((static_cast<std::int64_t>(cardType) * 137508 / 1000 + 15) % 360);
    const bool odd = cardType % 2 != 0;
    return QColor::fromHsv(hue, odd ? 150 : 210, odd ? 230 : 180);
}
