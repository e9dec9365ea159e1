// 롯데카드: approvals from 1588-8100; corporate cards from 1599-8800.
//
// Layouts (names masked):
//   one line:        "[Web발신]\n롯데카드 승인 김*겸님 52,000원 일시불 11/21 18:30 고기굽는집 누적 1,234,000원"
//   lines:           "[Web발신]\n롯데카드 승인\n[홍*동]님 8,900원 일시불\n09/21 08:10 GS25 역삼점"
//   shop first:      "[Web발신]\n(주)마이리얼트립\n250,158원 승인\n홍*동 롯데8*2*\n일시불 04/24 13:45"
//   card number glued, one line:
//                    "[Web발신] 롯데1234 승인 홍*동 12,500원 일시불 09/21 12:10 상점 누적 200,000원"
//   2010 layout, instalment cancellation (the 2010 rules leave it to this recognizer):
//                    "롯데카드 홍*동님 65,550원 할부(11)취소 05/09 23:02 (주)인터파크"
//   cancellation:    "[Web발신]\n롯데카드 승인취소\n김*한\n12,000원\n10/20 13:00\n약국"

#include "parser/CardTypes.h"
#include "parser/current/IssuerFamily.h"

namespace {

constexpr std::u16string_view kSenders[] = {u"15888100", u"15998800"};
constexpr std::u16string_view kNames[] = {u"롯데법인카드", u"롯데카드", u"롯데체크", u"롯데법인", u"롯데"};

std::int32_t lotteCardType(std::u16string_view, bool)
{
    return kCardLotte;
}

} // namespace

const IssuerFamily kLotteFamily{kSenders, kNames, lotteCardType};
