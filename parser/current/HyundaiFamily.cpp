// 현대카드: approvals from 1577-6200.
//
// Layouts (names masked):
//   lines, card product after the name: "[Web발신]\n현대카드 M 승인\n홍*동\n4,800원 일시불\n10/01 08:12\nGS25\n누적 512,300원"
//   co-branded product:  "[Web발신]\n현대 대한항공030 승인\n오*주\n15,800원 일시불\n10/02 08:13\n스타벅스코리아\n누적605,206원"
//   name and amount on one line: "[Web발신]\n현대카드 승인\n홍*동님 7,900원 3개월\n08/13 09:30\n쿠팡"
//   cancellation:        "[Web발신]\n현대카드 M 승인취소\n홍*동\n4,800원 일시불\n10/01 08:40\nGS25"
//   overseas in won:     "[Web발신]\n현대 네이버 해외승인\n김*수\n10/10 20:46\nKRW 29,000.00\nEXAMPLE*SUBSCRIPTION"

#include "parser/CardTypes.h"
#include "parser/current/IssuerFamily.h"

namespace {

constexpr std::u16string_view kSenders[] = {u"15776200"};
constexpr std::u16string_view kNames[] = {u"현대카드", u"현대"};

std::int32_t hyundaiCardType(std::u16string_view, bool)
{
    return kCardHyundai;
}

} // namespace

const IssuerFamily kHyundaiFamily{kSenders, kNames, hyundaiCardType};
