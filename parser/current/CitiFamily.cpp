// 씨티카드: approvals from 1566-1000.
//
// Layouts (names masked):
//   lines, no approval word, kind before the amount:
//     "[Web발신]\n씨티카드(1234*56*)\n홍*동님\n04/24 13:45\n일시불 12,300원\n스타벅스"
//   full-width star in the name, total before the shop:
//     "씨티카드(7*1*)\n이＊동님\n08/19 10:03\n일시불 4,700원\n누계 317,760원\n개인택시한국스마트카"
//   2010 cancellation (the 2010 rules book approvals only):
//     "씨티카드 강*권님 승인취소 05월09일 22:42 (주)인터파크(일반 65,550원"

#include "parser/CardTypes.h"
#include "parser/current/IssuerFamily.h"

namespace {

constexpr std::u16string_view kSenders[] = {u"15661000"};
constexpr std::u16string_view kNames[] = {u"씨티카드", u"씨티BC", u"씨티"};

std::int32_t citiCardType(std::u16string_view header, bool checkCard)
{
    return bankCardTypeFor(header, checkCard, kCardCiti, kCardCiti);
}

} // namespace

const IssuerFamily kCitiFamily{kSenders, kNames, citiCardType};
