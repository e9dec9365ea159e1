// 하나카드 (하나SK카드 and 외환카드 before it): approvals from 1800-1111, and still from the former
// 외환카드/KEB하나 number 1588-6700 and the 하나SK number 1599-1155.
//
// Layouts (names masked):
//   one line, masked number glued: "[Web발신]\n하나1*8*승인 박*렬 5,640원 일시불 07/29 03:28 카카오_택시_0 누적194,686원"
//   one line, approval word last:  "하나(1234) 홍*동님 09/21 12:40 6,500원 일시불 이디야 강남 승인"
//   one line, points after the shop:
//     "[Web발신]\n하나카드(1234) 홍*동 승인 21,400원 일시불 10/08 12:30 배달의민족 하나머니 210P 적립"
//   labelled lines (RCS): "[Web발신]\n금액\n12,300원\n카드\n하나카드*\n손님명\n홍*동\n거래종류\n승인\n거래구분\n일시불\n사용처\n스타벅스\n거래시간\n04/24 13:45"

#include "parser/CardTypes.h"
#include "parser/current/IssuerFamily.h"

namespace {

// 1800-1111 today's 하나카드, 1588-6700 the former 외환카드 and KEB하나, 1599-1155 하나SK.
constexpr std::u16string_view kSenders[] = {u"18001111", u"15886700", u"15991155"};
constexpr std::u16string_view kNames[] = {u"KEB하나카드", u"KEB하나", u"외환카드", u"외환체크", u"외환",
                                          u"하나카드", u"하나체크", u"하나BC", u"하나SK", u"하나"};

std::int32_t hanaCardType(std::u16string_view header, bool checkCard)
{
    return bankCardTypeFor(header, checkCard, kCardHana, kCardHanaCheck);
}

} // namespace

const IssuerFamily kHanaFamily{kSenders, kNames, hanaCardType};
