// 삼성카드: approvals from 1588-8700 and 1588-8900.
//
// Layouts (names masked):
//   lines, card number glued:  "[Web발신]\n삼성1234승인 홍*동\n89,000원 03개월\n10/01 19:05 쿠팡\n누적845,000원"
//   lines, no number:          "[Web발신]\n삼성카드 승인 홍*동\n33,000원 일시불\n08/13 20:11\n이마트성수\n누적 1,234,567원"
//   decline (never stored):    "[Web발신]\n[삼성카드]7166 10/02 09:25 네이버페이 10,900원 승인거절 이용정지카드"
//   usage notice (never stored): "[Web발신]\n[삼성카드]8807\n10월접수 후불하이패스\n사용합계\n7,600원"

#include "parser/CardTypes.h"
#include "parser/current/IssuerFamily.h"

namespace {

constexpr std::u16string_view kSenders[] = {u"15888700", u"15888900"};
constexpr std::u16string_view kNames[] = {u"삼성카드", u"삼성체크", u"삼성"};

std::int32_t samsungCardType(std::u16string_view, bool)
{
    return kCardSamsung;
}

} // namespace

const IssuerFamily kSamsungFamily{kSenders, kNames, samsungCardType};
