// KB국민카드: approvals from 1588-1788 (the 2010 number) and 1588-1688 (today's).
//
// Layouts (names masked):
//   lines, card number glued to the name and the kind:
//     "[Web발신]\nKB국민카드1*2*승인\n홍*동님\n12,500원 일시불\n10/01 12:31\n스타벅스\n누적1,234,560원"
//   lines, name glued to the card, "사용" after the shop:
//     "[Web발신]\nKB국민카드1*2*홍*동님\n10/27 08:10\n3,200원 일시불\nGS25 역삼점 사용\n누적 345,000원"
//   one line:      "[Web발신] KB국민카드1*3*승인 홍*동 5,500원 일시불 08/13 13:22 스타벅스강남"
//   check card:    "[Web발신] KB국민체크(9876) 홍*동 08/29 13:05 15,000원 이마트트레이더스"
//   labelled lines (app style):
//     "[Web발신]\nKB국민카드1234\n승인\n12,300원 (일시불)\n스타벅스\n고객명\n홍*동님\n승인시각\n04/24 13:45\n누적\n100,000원"
//   cancellation:  "[Web발신]\nKB국민카드1*3*승인취소\n홍*동님\n6,500원 일시불\n11/27 15:10\n스타벅스"
//   overseas:      "[Web발신]\nKB국민카드1*2*해외승인\n홍*동님\nUSD 25.99\n09/30 23:10\nNETFLIX.COM"

#include "parser/CardTypes.h"
#include "parser/current/IssuerFamily.h"

namespace {

constexpr std::u16string_view kSenders[] = {u"15881788", u"15881688"};
constexpr std::u16string_view kNames[] = {u"KB국민카드", u"KB국민체크", u"KB국민", u"KB카드", u"KB체크", u"국민카드",
                                          u"국민체크"};

std::int32_t kbCardType(std::u16string_view, bool checkCard)
{
    return checkCard ? kCardKbCheck : kCardKb;
}

} // namespace

const IssuerFamily kKbFamily{kSenders, kNames, kbCardType};
