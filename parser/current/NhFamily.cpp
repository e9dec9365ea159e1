// NH농협카드: approvals from 1588-1600 (the number of the 2010 "[체크승인]" texts) and 1644-4000.
//
// Layouts (names masked):
//   check card, lines, balance last:
//     "[Web발신]\nNH카드1*3*승인\n홍*동\n12,350원 체크\n12/06 20:37\n세븐일레븐 별나라점\n잔액222,210원"
//   credit card, lines, running total last:
//     "[Web발신]\nNH카드1*2*승인\n김*겸\n52,000원 일시불\n11/21 18:30\n고기굽는집\n총누적1,234,000원"
//   credit approval word: "[Web발신]\nNH카드1*2*신용승인\n홍*동\n12,300원\n04/24 13:45\n스타벅스\n총누적100,000원"
//   one line:   "[Web발신]\nNH카드1*2*승인 홍*동 17,000원 일시불 11/05 21:15 카카오T택시"
//   corporate check card: "[Web발신]\nNH기업1*2*승인\n(주)샘플상사\n33,000원 체크\n10/02 12:15\n한솥도시락"
// A check card ("체크" as the kind) and the corporate check card "NH기업" are "NH체크"; a 농협BC card is the BC family's row.

#include "parser/CardTypes.h"
#include "parser/current/IssuerFamily.h"

namespace {

constexpr std::u16string_view kSenders[] = {u"15881600", u"16444000"};
constexpr std::u16string_view kNames[] = {u"NH농협카드", u"NH농협BC", u"NH기업", u"NH카드", u"NH체크", u"농협카드", u"농협BC", u"NH"};

std::int32_t nhCardType(std::u16string_view header, bool checkCard)
{
    // "NH기업": the corporate check card.
    if (header.starts_with(u"NH기업"))
        return kCardNhCheck;
    return bankCardTypeFor(header, checkCard, kCardNh, kCardNhCheck);
}

} // namespace

const IssuerFamily kNhFamily{kSenders, kNames, nhCardType};
