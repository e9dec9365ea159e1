// The internet banks' check cards: 토스뱅크 (1661-7654), 카카오뱅크 (1599-3333), 케이뱅크 (1522-1000),
// as texts and as their apps' notifications (title above text, as the live link writes them).
//
// Layouts (names masked):
//   토스뱅크, amount first:  "162,500원 결제\n토스뱅크 체크카드 | 갓포아키제주도점\n잔액 49,034원"
//   토스뱅크, cashback title: "6원 캐시백\n2,300원 결제 | 세븐일레븐 강동열린점\n잔액 146,658원(토스뱅크 체크카드)"
//   카카오뱅크, no card name: "카드 결제 5,100원\n체크카드(3308) | 청계상회 잔액 185,400원"
//   카카오뱅크 cancellation:  "카드 결제 취소 17,150원\n체크카드(3346) | 쿠팡(쿠페이) 잔액 51,598원"
//   케이뱅크, lines:          "승인 12,000원\n스타벅스 역삼점\n카드(1234) | 10/05 12:30"
// Their account texts ("입금 398,400원\n홍*동 → 입출금통장(1111) 잔액 1,000,000원", "[카카오뱅크] 홍*동(1234)
// 12/11 15:42 출금 7,250원 …") are refused by the account rule. Every card of these banks is a check card.

#include "parser/CardTypes.h"
#include "parser/current/IssuerFamily.h"

namespace {

// From their own numbers the pushes name the card only as "체크카드(3308)" or "카드(1234)".
constexpr std::u16string_view kPlainCardNames[] = {u"체크카드", u"카드"};

constexpr std::u16string_view kTossBankSenders[] = {u"16617654"};
constexpr std::u16string_view kTossBankNames[] = {u"토스뱅크"};
std::int32_t tossBankCardType(std::u16string_view, bool) { return kCardTossBankCheck; }

constexpr std::u16string_view kKakaoBankSenders[] = {u"15993333"};
constexpr std::u16string_view kKakaoBankNames[] = {u"카카오뱅크"};
std::int32_t kakaoBankCardType(std::u16string_view, bool) { return kCardKakaoBankCheck; }

constexpr std::u16string_view kKbankSenders[] = {u"15221000"};
constexpr std::u16string_view kKbankNames[] = {u"케이뱅크", u"K뱅크"};
std::int32_t kbankCardType(std::u16string_view, bool) { return kCardKbankCheck; }

} // namespace

const IssuerFamily kTossBankFamily{kTossBankSenders, kTossBankNames, tossBankCardType, kPlainCardNames, true, false};
const IssuerFamily kKakaoBankFamily{kKakaoBankSenders, kKakaoBankNames, kakaoBankCardType, kPlainCardNames, true, false};
const IssuerFamily kKbankFamily{kKbankSenders, kKbankNames, kbankCardType, kPlainCardNames, true, false};
