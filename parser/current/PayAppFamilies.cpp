// The pay apps' card payments: 토스 (1599-4905), 카카오페이 (1644-7405), 네이버페이 (1588-3819). A pay app
// pays with a card of any issuer and names it; the payment is read under that card's family.
//
// Layouts (names masked):
//   토스, another issuer's card: "133,500원 결제\n하나카드 | 비비큐 강동밀레니얼점(일시불)"
//   토스, its bank's card:       "15,000원 결제 완료\n토스뱅크 ・ 구글페이먼트코리아 유한회사"
// Their transfers, 송금 and money top-ups name no card, or are account texts: refused.

#include "parser/current/IssuerFamily.h"

namespace {

constexpr std::u16string_view kTossSenders[] = {u"15994905"};
constexpr std::u16string_view kKakaoPaySenders[] = {u"16447405"};
constexpr std::u16string_view kNaverPaySenders[] = {u"15883819"};

// Never asked: a pay app's own name is no card, the card it names decides.
std::int32_t namedCardDecides(std::u16string_view, bool) { return -1; }

} // namespace

const IssuerFamily kTossFamily{kTossSenders, {}, namedCardDecides, {}, true, true};
const IssuerFamily kKakaoPayFamily{kKakaoPaySenders, {}, namedCardDecides, {}, true, true};
const IssuerFamily kNaverPayFamily{kNaverPaySenders, {}, namedCardDecides, {}, true, true};
