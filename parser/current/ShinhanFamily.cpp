// 신한카드: approvals from 1544-7200; card-bill notices come from 1544-7000.
//
// Layouts (names masked):
//   one line, card number in parentheses, kind in parentheses glued to the date:
//     "신한카드(1234)승인 홍*동 12,000원(일시불)10/05 12:30 스타벅스 누적1,234,567원"
//   lines:         "[Web발신]\n신한카드(1234)승인 홍*동\n84,300원 일시불\n09/06 19:42\n이마트 성수\n누적1,234,567원"
//   no number:     "[Web발신]\n신한카드 승인 홍*동\n27,000원 일시불\n11/14 21:05\nSTEAM"
//   check card:    "[Web발신]\n신한체크카드(5678)승인\n홍*동\n3,000원\n08/13 08:15\n투썸플레이스"
//   bill notice (never stored):
//     "[Web발신]\n[신한카드] 결제대금 인출 안내\n- 홍*동님 결제대금(1234)\n- 120,000원 중 100,000원\n04/24일 인출 되었습니다."

#include "parser/CardTypes.h"
#include "parser/current/IssuerFamily.h"

namespace {

constexpr std::u16string_view kSenders[] = {u"15447200", u"15447000"};
constexpr std::u16string_view kNames[] = {u"신한체크카드", u"신한카드", u"신한체크", u"신한BC", u"신한"};

std::int32_t shinhanCardType(std::u16string_view header, bool checkCard)
{
    return bankCardTypeFor(header, checkCard, kCardShinhan, kCardShinhanCheck);
}

} // namespace

const IssuerFamily kShinhanFamily{kSenders, kNames, shinhanCardType};
