#pragma once
// The words today's card texts are read by: the kinds a word can be, what a word says about the
// whole text, and the vocabulary each rule looks for, with the real layout each entry serves.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>

namespace approval {

using Text = std::u16string_view;
using namespace std::string_view_literals;

// ---------------------------------------------------------------------------------------------
// Word kinds
// ---------------------------------------------------------------------------------------------

enum class Kind : std::uint8_t {
    Residual,    // none of the below: part of a shop name
    Header,      // the card name, and what stands between it and the approval word
    Name,        // the holder ("홍*동", "홍*동님")
    Amount,      // an amount in won
    Total,       // a running total, a balance or a limit, or its amount
    Foreign,     // a foreign currency or a foreign amount
    KrwMark,     // "KRW": the number after it is won
    Number,      // a number without a unit
    Date,        // "10/05", "05월09일"
    Time,        // "12:30", "05월09일22:45"
    PaymentKind, // "일시불", "03개월", "할부(11)취소", "체크", "[일시불.승인]"
    Approval,    // "승인", "승인취소", "사용", "자동납부", "매출접수"
    Refusal,     // "승인거절", "승인실패", "미승인", "잔액부족", "한도초과"
    Notice,      // an account movement word ("출금", "입금")
    Label,       // a field label of labelled texts ("금액", "거래구분")
    ShopLabel,   // "사용처", "가맹점": the shop follows
    NameLabel,   // "손님명", "고객명": the holder follows
    CardNumber,  // "(1234)", "1*2*", "4321"
    Filler,      // punctuation, a country code, what follows a shop ("하나머니 210P 적립")
};

// What a word says about the whole text, whatever its kind.
enum WordFlag : std::uint8_t {
    kSaysApproval = 1,     // "승인", "사용", "접수", "자동납부", "자동결제", "카드납부"
    kSaysCancellation = 2, // a cancellation word that qualifies the approval (see qualifiesApproval)
    kSaysCheckCard = 4,    // "체크"
    kSaysOverseas = 8,     // "해외"
};

// Left uninitialised until the split fills it: a text has far fewer words than the room for them.
struct Word {
    std::uint16_t begin;
    std::uint16_t end;
    std::uint16_t line;
    Kind kind;
    std::uint8_t flags;
    bool negative;
    std::int64_t value; // Amount and Number words
};

constexpr std::size_t kMaxWords = 64;
constexpr std::int64_t kAmountLimit = std::numeric_limits<std::int32_t>::max();

// ---------------------------------------------------------------------------------------------
// Vocabulary
// ---------------------------------------------------------------------------------------------

// Refusals. Strong words refuse wherever they stand in a word ("[승인거절]", "미승인", "잔액부족으로");
// weak words only where they qualify an approval: glued after one of kRefusalStems ("승인실패",
// "거래불가", "승인오류") or beginning a word followed by nothing or by an ending ("실패", "불가합니다",
// "오류(한도)"), so that "불가마사우나" and "오류동점" stay shops.
constexpr Text kStrongRefusals[] = {u"거절", u"미승인", u"한도초과", u"잔액부족"};
constexpr Text kWeakRefusals[] = {u"실패", u"불가", u"오류", u"부족", u"초과"};
constexpr Text kRefusalStems[] = {u"승인", u"거래", u"결제", u"사용", u"이용", u"처리", u"잔액", u"한도"};
constexpr char16_t kRefusalEndings[] = u"되하합입이로으였했됨건";

// Notices, looked for in the text without its blanks, so that "결제 예정 금액" is "결제예정금액".
// Each phrase is specific enough not to arise across a shop name and its neighbour.
constexpr Text kNoticePhrases[] = {
    // bills and payment-due notices: "결제 예정 금액 1,234,000원", "기준 결제하실 금액", "결제 완료"
    // ("결제 완료" alone is a pay app's payment, "15,000원 결제 완료"; a bill's is "카드대금 결제 완료")
    u"결제예정", u"결제금액", u"결제대금", u"결제하실", u"대금결제", u"청구금액", u"청구예정", u"이용대금",
    u"사용합계", u"명세서", u"납부하실", u"납부예정", u"납부기한", u"연체",
    // prepayment: "선결제 … 처리되었습니다"
    u"선결제",
    // account movements: "04/24 출금되었습니다", "인출 되었습니다"; not "입금대행PG"
    u"출금되", u"출금예정", u"출금완료", u"입금되", u"입금완료", u"인출되", u"인출예정", u"송금되", u"이체되",
    // advertising and points
    u"(광고)", u"[광고]", u"소멸예정"};

constexpr std::size_t kLongestNoticePhrase = 4;
static_assert(std::all_of(std::begin(kNoticePhrases), std::end(kNoticePhrases),
                          [](Text phrase) { return phrase.size() <= kLongestNoticePhrase; }));

// Account movements standing as words of their own ("출금 50,000원", "입금 안내", "송금 10,000원"), or
// glued to their amount ("입금50,000원", "출금13,958원"): a bank account's text, never a card's use.
// Glued to a shop ("입금대행PG") they are part of its name.
constexpr Text kAccountWords[] = {u"출금", u"입금", u"인출", u"출금액", u"입금액", u"이체", u"송금", u"이체액", u"송금액"};

// Limits, balances and totals: a word made of these pieces (with at least one of kTotalFamily) and
// then at most its amount ("누적1,234원", "총누적", "한도잔액", "잔여한도", "사용가능", "출금가능",
// "지역화폐"); "잔액충전소" is not one.
constexpr Text kTotalFamily[] = {u"누적", u"누계", u"잔액", u"잔여", u"한도", u"가능", u"지역화폐"};
// The family comes first: a piece of index below its size is of the family.
constexpr Text kTotalPieces[] = {u"누적", u"누계", u"잔액", u"잔여", u"한도", u"가능", u"지역화폐", u"총",
                                 u"사용", u"출금", u"가용", u"통장", u"이용", u"금액", u"합계"};

// The syllables a cancellation or approval word may be made of: "승인취소", "매출취소", "취소완료",
// "부분취소(-22,900원)", "할부(11)취소", "[승인취소]", "1234취소" after a card name, "결제취소",
// "취소처리", Hyundai's "취소처리되었습니다", "취소됨". "취소시" is not. A piece that begins another
// comes after it ("되었습니다" before "되었").
constexpr Text kApprovalPieces[] = {u"승인", u"취소", u"매출", u"부분", u"전체", u"완료", u"일시불", u"할부",
                                    u"개월", u"해외", u"체크", u"신용", u"정상", u"원",   u"일반", u"접수",
                                    u"건",   u"님",   u"결제", u"처리", u"되었습니다", u"되었음", u"됐습니다",
                                    u"되었", u"됨"};
// Approval words other than "승인": automatic payments and subscriptions, the BC cards' "매출접수".
constexpr Text kApprovalWords[] = {u"승인", u"접수", u"자동납부", u"자동결제", u"카드납부", u"정기결제"};

constexpr Text kLabels[] = {u"금액", u"카드", u"거래종류", u"거래구분", u"거래시간", u"승인시각", u"승인일시",
                            u"이용일시", u"승인금액", u"이용금액", u"개인", u"법인", u"감사합니다", u"안내",
                            u"이용안내", u"체크카드", u"신용카드", u"완료"};
constexpr Text kShopLabels[] = {u"사용처", u"가맹점", u"가맹점명", u"이용가맹점", u"이용처"};
constexpr Text kNameLabels[] = {u"손님명", u"고객명", u"회원명", u"이용자"};
constexpr std::size_t kLongestCurrency = 3;
constexpr Text kCurrencies[] = {u"USD", u"JPY", u"EUR", u"CNY", u"GBP", u"HKD", u"SGD", u"AUD", u"CAD", u"THB",
                                u"VND", u"PHP", u"TWD", u"CHF", u"NZD", u"MYR", u"IDR", u"RUB", u"INR", u"MXN",
                                u"AED", u"TRY", u"SEK", u"NOK", u"DKK", u"PLN", u"CZK", u"MNT", u"KZT", u"US$",
                                u"엔",  u"달러", u"유로", u"위안"};
static_assert(std::all_of(std::begin(kCurrencies), std::end(kCurrencies),
                          [](Text currency) { return currency.size() <= kLongestCurrency; }));
// Words after the shop that are not part of it ("하나머니 210P 적립", "32TOP적립예정").
constexpr Text kShopTails[] = {u"하나머니", u"적립", u"포인트"};
// A reward paid back on a payment: the amount before it is no payment ("6원 캐시백 2,300원 결제").
constexpr Text kRewardWords[] = {u"캐시백", u"적립"};
// What may follow a card name inside a header word besides digits and brackets.
constexpr Text kHeaderContinuations[] = {u"카드", u"체크", u"신용", u"승인", u"해외", u"취소", u"법인",
                                         u"개인", u"정상", u"매출", u"부분", u"님",   u"기업"};

} // namespace approval
