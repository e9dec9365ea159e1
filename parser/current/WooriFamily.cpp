// 우리카드: approvals from 1588-9955 (우리카드 became an issuer of its own in 2013; its BC cards before
// that are the BC family's "우리BC").
//
// Layouts (names masked):
//   lines, after a notice line:
//     "안내 ● 우리카드 이용안내\n우리(1234)승인\n홍*동님\n12,300원 일시불\n04/24 13:45\n스타벅스\n누적100,000원"
//   lines:           "[Web발신]\n우리카드(9012)승인\n홍*동님\n22,000원 일시불\n11/02 11:00\n카카오T"
//   check card, one line, balance after the shop:
//     "[Web발신]\n우리카드(5678)체크승인 홍*동님 4,500원 11/06 09:30 메가MGC커피 잔액 302,100원"
//   amount on the approval line: "[Web발신]\n우리카드(1111)\n승인 12,000원\n08/29 19:20\n김밥천국"

#include "parser/CardTypes.h"
#include "parser/current/IssuerFamily.h"

namespace {

constexpr std::u16string_view kSenders[] = {u"15889955"};
constexpr std::u16string_view kNames[] = {u"우리카드", u"우리체크", u"우리BC", u"우리"};

std::int32_t wooriCardType(std::u16string_view header, bool checkCard)
{
    return bankCardTypeFor(header, checkCard, kCardWoori, kCardWooriCheck);
}

} // namespace

const IssuerFamily kWooriFamily{kSenders, kNames, wooriCardType};
