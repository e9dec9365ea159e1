// Today's card texts through parseWithFormats(Current): the 2010 rules reject every row, so each
// accepted row is the new recognizer's work, and every rejected row is one it must leave out
// (declines, bills, notices, advertisements) for the exact rule its row names, so that a rule
// switched off fails a row.

#include "ParserCases.h"

#include "parser/CardTypes.h"
#include "parser/current/MessageFormats.h"
#include "platform/FixedText.h"
#include "platform/TextConvert.h"

namespace {

// Rows name their issuer and layout; the texts are real ones from other projects' public test data
// and issue threads, with people's names masked, except the clean-up rows (one real text with the
// marks a phone may add) and the last table's edge cases.
struct TodaysCase {
    const char* name; // the issuer and layout the row stands for
    std::u16string_view sender;
    std::u16string_view body;
    Rejection outcome; // Rejection::None: taken, and then as the fields below say
    // Refused rows leave this field and the ones below at their defaults, because the test returns
    // before it looks at them.
    std::int32_t cardType = 0;
    std::int32_t expenseType = 0;
    // In won, and negative for a cancellation. An accepted row with 0 is a payment in a foreign
    // currency: "USD 25.99" is not converted, while "KRW 29,000.00" counts as 29000.
    std::int32_t amount = 0;
    // May be empty in an accepted row: the yen approval in the Shinhan table names no shop and is
    // taken all the same.
    std::u16string_view storeName = {};
    std::u16string_view message = {}; // the stored message when it is not the body (an RCS JSON's text)
};

// GoogleTest finds this by the type's namespace, so it must stay next to TodaysCase. Without it a
// failure would print the row as raw bytes.
void PrintTo(const TodaysCase& row, std::ostream* out) { *out << row.name; }

// The row's name becomes part of the test's name, so it must consist of letters and digits and be
// unique within its table.
std::string todaysCaseName(const testing::TestParamInfo<TodaysCase>& info) { return info.param.name; }

// Parametrized by TodaysCase and not by ParseCase, because a refused row has to say which
// Rejection it expects and not merely that it is refused.
class CurrentFormatTest : public testing::TestWithParam<TodaysCase> {};

// Rejection::None doubles as "accepted": the test derives the accepted flag of its ParseCase from
// a comparison with this value.
constexpr Rejection kTaken = Rejection::None;

// The numbers are written here as bare digits. Some rows spell them differently on purpose:
// "1588-1688" and "+8215881688" must both be treated as this number, so hyphens and the country
// code may not matter.
constexpr std::u16string_view kKb = u"15881688";
// The 2010 rules accept one-line texts from this number, such as the KB message in BcCardTest. The
// two rows that use it therefore have their parts on separate lines, a layout those rules refuse.
constexpr std::u16string_view kKb2010 = u"15881788";
constexpr std::u16string_view kShinhan = u"15447200";
// Used by rows that expect Rejection::Notice: a bill that was withdrawn and an amount that is due.
// Both name the card and an amount in won, so neither of these is enough to make a payment.
constexpr std::u16string_view kShinhanBills = u"15447000";
constexpr std::u16string_view kSamsung = u"15888900";
constexpr std::u16string_view kHyundai = u"15776200";
constexpr std::u16string_view kLotte = u"15888100";
constexpr std::u16string_view kCiti = u"15661000";
// The 2010 rules know this number too and take several BC layouts from it. A new row must be
// worded so that they refuse it, or the first assertion of the test fails.
constexpr std::u16string_view kBc = u"15884000";
constexpr std::u16string_view kWoori = u"15889955";
// Not the only number that leads to this card: the table also has rows from 15886700 and 15991155,
// and they expect kCardHana as well.
constexpr std::u16string_view kHana = u"18001111";
constexpr std::u16string_view kNh = u"15881600";
constexpr std::u16string_view kJeonbuk = u"15884477";

constexpr std::int32_t kPay = kExpenseApproval;
// Goes together with a minus sign in the amount column. The sign is part of the expected result,
// so a cancellation recognized as one but stored with a positive amount still fails its row.
constexpr std::int32_t kCancel = kExpenseCancellation;

// In the first row 12,500 is the payment, and the running total after "누적" must be ignored. "국민체크"
// selects type 19 and "국민카드" type 4. In the partial cancellations the text already has a minus,
// "-22,900원", which must stay a single minus, and the shop stands before the first of two dates. A
// closing "사용" is not part of the shop. "대한항공카드" names no bank, yet gives type 4. The
// advertisement has a card name, a date and an amount and is still refused.
const TodaysCase kKbCases[] = {
    {"KbLines", kKb, u"[Web발신]\nKB국민카드1*2*승인\n홍*동님\n12,500원 일시불\n10/01 12:31\n스타벅스\n누적1,234,560원", kTaken, 4, kPay, 12500, u"스타벅스"},
    {"KbLinesNameGlued", kKb, u"[Web발신]\nKB국민카드1*2*홍*동님\n10/27 08:10\n3,200원 일시불\nGS25 역삼점 사용\n누적 345,000원", kTaken, 4, kPay, 3200, u"GS25 역삼점"},
    {"KbOneLine", kKb, u"[Web발신] KB국민카드1*3*승인 홍*동 5,500원 일시불 08/13 13:22 스타벅스강남", kTaken, 4, kPay, 5500, u"스타벅스강남"},
    {"KbCheckWithoutApprovalWord", kKb, u"[Web발신] KB국민체크(9876) 홍*동 08/29 13:05 15,000원 이마트트레이더스", kTaken, 19, kPay, 15000, u"이마트트레이더스"},
    {"KbLabelledLines", kKb, u"[Web발신]\nKB국민카드1234\n승인\n12,300원 (일시불)\n스타벅스\n고객명\n홍*동님\n승인시각\n04/24 13:45\n누적\n100,000원", kTaken, 4, kPay, 12300, u"스타벅스"},
    {"KbCancellation", kKb, u"[Web발신]\nKB국민카드1*3*승인취소\n홍*동님\n6,500원 일시불\n11/27 15:10\n스타벅스", kTaken, 4, kCancel, -6500, u"스타벅스"},
    {"KbPartialCancellation", kKb, u"[KB국민카드] 8033 오*미님 쿠팡(쿠페이)-쿠 08/31 이용건 09/03 부분취소(-22,900원)", kTaken, 4, kCancel, -22900, u"쿠팡(쿠페이)-쿠"},
    {"KbRcsPartialCancellation", kKb, u"[Web발신]\n취소\n[KB국민카드] 8691 김*범님 쿠팡(쿠페이)-쿠 10/08 이용건 10/12 부분취소(-4,340원)", kTaken, 4, kCancel, -4340, u"쿠팡(쿠페이)-쿠"},
    {"KbOverseasUsd", kKb, u"[Web발신]\nKB국민카드1*2*해외승인\n홍*동님\nUSD 25.99\n09/30 23:10\nNETFLIX.COM", kTaken, 4, kPay, 0, u"NETFLIX.COM"},
    {"KbHyphenatedNumber", u"1588-1688", u"[Web발신]\nKB국민카드1*2*승인\n홍*동님\n45,500원 일시불\n11/13 19:02\n이마트 성수점\n누적512,300원", kTaken, 4, kPay, 45500, u"이마트 성수점"},
    {"KbCountryCodeNumber", u"+8215881688", u"[Web발신]\nKB국민카드1*2*승인\n홍*동님\n45,000원 일시불\n10/04 19:10\n이마트\n누적987,000원", kTaken, 4, kPay, 45000, u"이마트"},
    {"Kb2010Instalment", kKb2010, u"[KB카드]\n강*권님\n05월09일22:45\n(주)인터파크INT\n53,200원\n할부:12개월", kTaken, 4, kPay, 53200, u"(주)인터파크INT"},
    {"Kb2010Cancellation", kKb2010, u"[KB카드]\n강*권님\n05월09일22:46\n(주)인터파크INT\n53,200원\n승인취소", kTaken, 4, kCancel, -53200, u"(주)인터파크INT"},
    {"KbMaskedCardName", kKb, u"[Web발신]\nKB*_카드1*2*승인\n홍*동님\n9,000원 일시불\n11/18 13:10\n사아자 분식(샘플점)\n누적800,000원", kTaken, 4, kPay, 9000, u"사아자 분식(샘플점)"},
    {"KbReplyMarkFirstLine", kKb, u"RE:\n[Web발신]\nKB국민카드1234승인\n홍*동님\n120,000원 05개월\n10/10 10:24\n샘플몰(페이)\n누적500,000원", kTaken, 4, kPay, 120000, u"샘플몰(페이)"},
    {"KbBlankFirstLines", kKb, u"\n\n[Web발신]\nKB국민카드1234승인\n홍*동님\n1,000원 일시불\n12/31 23:59\n편의점\n누적1원", kTaken, 4, kPay, 1000, u"편의점"},
    {"KbCoBrandedCardName", kKb, u"[Web발신]\n대한항공카드1*2*승인\n홍*동님\n45,000원 일시불\n10/04 19:10\n이마트\n누적987,000원", kTaken, 4, kPay, 45000, u"이마트"},
    {"KbAdvertisement", kKb, u"(광고)[KB국민카드] 11/30 23:59까지 5,000원 할인 쿠폰 사용하세요", Rejection::Notice},
};

// "잔액21,845,615원" is the balance, so the check-card row expects the 8,000 before the time.
// Full-width characters are narrowed: "（주）인터파크" is stored as "(주)인터파크". Foreign approvals give 0
// whether the currency stands before the number, as in "USD 12.50", or is glued behind it, as in
// "12.50USD(US)". An automatic payment marked "접수" counts as spending, but the bill in the last
// row, with its two amounts in won, does not.
const TodaysCase kShinhanCases[] = {
    {"ShinhanOneLineKindGlued", kShinhan, u"신한카드(1234)승인 홍*동 12,000원(일시불)10/05 12:30 스타벅스 누적1,234,567원", kTaken, 2, kPay, 12000, u"스타벅스"},
    {"ShinhanLines", kShinhan, u"[Web발신]\n신한카드(1234)승인 홍*동\n84,300원 일시불\n09/06 19:42\n이마트 성수\n누적1,234,567원", kTaken, 2, kPay, 84300, u"이마트 성수"},
    {"ShinhanCheckLines", kShinhan, u"[Web발신]\n신한체크카드(5678)승인\n홍*동\n3,000원\n08/13 08:15\n투썸플레이스", kTaken, kCardShinhanCheck, kPay, 3000, u"투썸플레이스"},
    {"ShinhanCheckBalance", kShinhan, u"신한체크승인 이*동(0*1*) 08/24 13:56 8,000원 동상이몽 잔액21,845,615원", kTaken, kCardShinhanCheck, kPay, 8000, u"동상이몽"},
    {"ShinhanCancellation", kShinhan, u"[Web발신]\n신한카드(1234)승인취소 홍*동 12,500원(일시불)11/08 13:00 스타벅스코리아", kTaken, 2, kCancel, -12500, u"스타벅스코리아"},
    {"Shinhan2010CancellationFullWidth", kShinhan, u"신한카드승인취소강*권님        04/13 13:57     200,570원(일시불) （주）인터파크", kTaken, 2, kCancel, -200570, u"(주)인터파크"},
    {"ShinhanOverseasUsd", kShinhan, u"[Web발신]\n신한카드(1234)해외승인 홍*동 USD 12.50 11/05 03:12 AMAZON.COM", kTaken, 2, kPay, 0, u"AMAZON.COM"},
    {"ShinhanOverseasJpy", kShinhan, u"[Web발신]\n신한카드 해외승인 홍*동 JPY 1,200 11/06 10:00", kTaken, 2, kPay, 0, u""},
    {"ShinhanOverseasCurrencyGlued", kShinhan, u"신한카드(1234)승인 홍*동 12.50USD(US) 10/03 14:22 STARBUCKS COFFEE 누적1,234,000원", kTaken, 2, kPay, 0, u"STARBUCKS COFFEE"},
    {"ShinhanAutomaticPaymentReceived", kShinhan, u"[Web발신]\n신한카드(1234) 홍*동님 자동결제 17,000원 접수 12/01 06:00 넷플릭스", kTaken, 2, kPay, 17000, u"넷플릭스"},
    {"ShinhanApartmentFeeNormalApproval", kShinhan, u"[Web발신]\n신한카드(1234)정상승인 홍*동님 12/25 09:00 256,340원(일시불) 아파트관리비", kTaken, 2, kPay, 256340, u"아파트관리비"},
    {"ShinhanBillNotice", kShinhanBills, u"[Web발신]\n[신한카드] 결제대금 인출 안내\n- 홍*동님 결제대금(1234)\n- 120,000원 중 100,000원\n  04/24일 인출 되었습니다.", Rejection::Notice},
};

// Digits glued to the issuer, as in "삼성1234승인", belong to the card and not to the amount. The
// total may carry a star, "*누적 6,250,167원", and must not end up in the shop. The last two rows
// look much like payments: the decline has a time, a shop and 10,900원, and the usage notice has a
// sum of 7,600원. Each must be refused for its own reason, Declined and Notice.
const TodaysCase kSamsungCases[] = {
    {"SamsungLinesNumberGlued", kSamsung, u"[Web발신]\n삼성1234승인 홍*동\n89,000원 03개월\n10/01 19:05 쿠팡\n누적845,000원", kTaken, 0, kPay, 89000, u"쿠팡"},
    {"SamsungLines", kSamsung, u"[Web발신]\n삼성카드 승인 홍*동\n33,000원 일시불\n08/13 20:11\n이마트성수\n누적 1,234,567원", kTaken, 0, kPay, 33000, u"이마트성수"},
    {"SamsungOneLineStarTotal", u"15888700", u"삼성카드승인 09/25 23:28 128,000원 일시불 (주)동원석유주유 *누적 6,250,167원", kTaken, 0, kPay, 128000, u"(주)동원석유주유"},
    {"SamsungFamilyCard", kSamsung, u"[Web발신]\n삼성가족카드 승인 홍*동\n33,000원 일시불\n08/13 20:11\n이마트성수\n누적 1,234,567원", kTaken, 0, kPay, 33000, u"이마트성수"},
    {"SamsungTaxPayment", kSamsung, u"[Web발신]\n삼성카드 국세카드납부 승인 홍*동\n250,000원 일시불\n03/31 10:15\n국세청", kTaken, 0, kPay, 250000, u"국세청"},
    {"SamsungDecline", kSamsung, u"[Web발신]\n[삼성카드]7166 10/02 09:25 네이버페이 10,900원 승인거절 이용정지카드", Rejection::Declined},
    {"SamsungUsageNotice", kSamsung, u"[Web발신]\n[삼성카드]8807\n10월접수 후불하이패스\n사용합계\n7,600원", Rejection::Notice},
};

// A product name may stand between the issuer and the approval word, and its digits are no amount:
// "대한항공030" with 15,800원 gives 15800. An overseas approval in won keeps its amount. The automatic
// payments carry no time, so the shop is what lies between the name and the amount, for example
// "SKT 09월-**86-2827". In the dotted layout the points part "32TOP적립예정" is skipped. The last row
// has a time without a date and a shop whose bracket never closes, which is kept as it is.
const TodaysCase kHyundaiCases[] = {
    {"HyundaiProductName", kHyundai, u"[Web발신]\n현대카드 M 승인\n홍*동\n4,800원 일시불\n10/01 08:12\nGS25\n누적 512,300원", kTaken, 1, kPay, 4800, u"GS25"},
    {"HyundaiCoBrandProduct", kHyundai, u"[Web발신]\n현대 대한항공030 승인\n오*주\n15,800원 일시불\n10/02 08:13\n스타벅스코리아\n누적605,206원", kTaken, 1, kPay, 15800, u"스타벅스코리아"},
    {"HyundaiInstalment", kHyundai, u"[Web발신]\n현대카드 승인\n홍*동님 7,900원 3개월\n08/13 09:30\n쿠팡", kTaken, 1, kPay, 7900, u"쿠팡"},
    {"HyundaiCancellation", kHyundai, u"[Web발신]\n현대카드 M 승인취소\n홍*동\n4,800원 일시불\n10/01 08:40\nGS25", kTaken, 1, kCancel, -4800, u"GS25"},
    {"HyundaiOverseasInWon", kHyundai, u"[Web발신]\n현대 네이버 해외승인\n김*수\n10/10 20:46\nKRW 29,000.00\nEXAMPLE*SUBSCRIPTION", kTaken, 1, kPay, 29000, u"EXAMPLE*SUBSCRIPTION"},
    {"HyundaiAutomaticPayment", kHyundai, u"[Web발신]\n[현대카드] 자동납부 승인 홍*동님\n샘플공사 11월-요금 12,340원", kTaken, 1, kPay, 12340, u"샘플공사 11월-요금"},
    {"HyundaiAutomaticPaymentPhone", kHyundai, u"[현대카드] 자동납부 승인 홍*동님 SKT 09월-**86-2827 58,220원", kTaken, 1, kPay, 58220, u"SKT 09월-**86-2827"},
    {"HyundaiProductNameCancellation", kHyundai, u"[Web발신]\n현대 MX Black 취소\n강*준\n77,950원 일시불\n09/03 16:59\n네이버페이\n누적2,521,146원", kTaken, 1, kCancel, -77950, u"네이버페이"},
    {"HyundaiDotSeparatedOlderLayout", kHyundai, u"[현대카드]-승인 홍*동님\n08/13 09:30\n일시불.39,300원.32TOP적립예정.현대오일뱅크", kTaken, 1, kPay, 39300, u"현대오일뱅크"},
    {"WarehouseClubNumber", u"1899-0030", u"[Web발신]\n코스트코 현대카드 승인\n홍*동\n152,400원 일시불\n11/19 19:05\n코스트코 양재점\n누적1,234,000원", kTaken, 1, kPay, 152400, u"코스트코 양재점"},
    {"Hyundai2010DashFullWidthShop", kHyundai, u"[현대카드C]-승인\n강*권님\n18:22\n3,780원(일시불)\n（주）현대홈쇼핑ＫＭＰＩ（일", kTaken, 1, kPay, 3780, u"(주)현대홈쇼핑KMPI(일"},
};

// The order of the parts varies most here. The shop may come before the amount, as in "(주)마이리얼트립",
// or after the time. With "누적 300,000원 7,700원" the total comes first and the payment is 7700, so
// taking the first amount would be wrong. In "할부(11)취소" the 11 is a number of instalments and the
// word behind it makes the row a cancellation. "[MY COMPANY]" names no issuer, and the row still
// expects type 3.
const TodaysCase kLotteCases[] = {
    {"LotteOneLine", kLotte, u"[Web발신]\n롯데카드 승인 김*겸님 52,000원 일시불 11/21 18:30 고기굽는집 누적 1,234,000원", kTaken, 3, kPay, 52000, u"고기굽는집"},
    {"LotteLinesBracketedName", kLotte, u"[Web발신]\n롯데카드 승인\n[홍*동]님 8,900원 일시불\n09/21 08:10 GS25 역삼점", kTaken, 3, kPay, 8900, u"GS25 역삼점"},
    {"LotteShopFirst", kLotte, u"[Web발신]\n(주)마이리얼트립\n250,158원 승인\n홍*동 롯데8*2*\n일시불 04/24 13:45", kTaken, 3, kPay, 250158, u"(주)마이리얼트립"},
    {"LotteNumberGlued", kLotte, u"[Web발신] 롯데1234 승인 홍*동 12,500원 일시불 09/21 12:10 상점 누적 200,000원", kTaken, 3, kPay, 12500, u"상점"},
    {"LotteTotalBeforeAmount", kLotte, u"롯데카드 승인 누적 300,000원 7,700원 10/28 12:00 맘스터치", kTaken, 3, kPay, 7700, u"맘스터치"},
    {"Lotte2010InstalmentCancellation", kLotte, u"롯데카드 강*권님 65,550원 할부(11)취소 05/09 23:02 (주)인터파크", kTaken, 3, kCancel, -65550, u"(주)인터파크"},
    {"LotteCancellation", kLotte, u"[Web발신]\n롯데카드 승인취소\n김*한\n12,000원\n10/20 13:00\n약국", kTaken, 3, kCancel, -12000, u"약국"},
    {"LotteShopNameBeginsWithIssuer", kLotte, u"[Web발신]\n롯데카드 승인 홍*동\n1,200원 일시불\n08/29 09:11\nGS25제주점", kTaken, 3, kPay, 1200, u"GS25제주점"},
    {"LotteShopFirstDoubleBlank", kLotte, u"[Web발신]\n라마바 고기집 본점\n38,000원  승인\n홍*동 OO롯데카드 1*2*\n일시불 11/19 19:05\n누적 2,000,000원", kTaken, 3, kPay, 38000, u"라마바 고기집 본점"},
    {"LotteCompanyCardInBrackets", u"15998800", u"[Web발신]\n[MY COMPANY] 승인\n홍*동\n64,000원 일시불\n11/21 12:05\n한솥도시락", kTaken, 3, kPay, 64000, u"한솥도시락"},
    {"LotteBillNotice", kLotte, u"[Web발신]\n[롯데카드] 홍*동님, 4월 결제대금 120,000원 중 100,000원 04/24 출금되었습니다.", Rejection::Notice},
};

// Three of these rows have no approval word at all and must still count as approvals. "일시불" stands
// before the amount, and the total is called "누계" here; it may stand between the amount and the
// shop, so "누계1,234,234원 금천주유소" has to give just the name. In the cancellation the shop comes
// before the amount, and its open bracket stays: "(주)인터파크(일반".
const TodaysCase kCitiCases[] = {
    {"CitiLinesNoApprovalWord", kCiti, u"[Web발신]\n씨티카드(1234*56*)\n홍*동님\n04/24 13:45\n일시불 12,300원\n스타벅스", kTaken, 5, kPay, 12300, u"스타벅스"},
    {"CitiFullWidthStarTotal", kCiti, u"씨티카드(7*1*)\n이＊동님\n08/19 10:03\n일시불 4,700원\n누계 317,760원\n개인택시한국스마트카", kTaken, 5, kPay, 4700, u"개인택시한국스마트카"},
    {"CitiOneLineTotalBeforeShop", kCiti, u"씨티카드(6*7*)정*영님. 09/30 08:45 일시불 39,300원 누계1,234,234원 금천주유소", kTaken, 5, kPay, 39300, u"금천주유소"},
    {"Citi2010Cancellation", kCiti, u"씨티카드 강*권님 승인취소 05월09일 22:42 (주)인터파크(일반 65,550원", kTaken, 5, kCancel, -65550, u"(주)인터파크(일반"},
};

// The bank in front of "BC" picks the card: 우리BC gives 6, 농협BC 12 and 기업BC 16. 국민BC, 부산BC and a
// text without a card name all expect the general kCardBc. The kind may lead in brackets, and in
// "[10개월.승인]" the 10 counts months. Parts may also be split by slashes, with the total between the
// amount and the shop: "5,080원 / 누적 123,400원/쿠팡" gives 5080 and "쿠팡". The wording decides, not the
// number: the Busan text gives the same result from the bank's own number.
const TodaysCase kBcCases[] = {
    {"BcOneLine", kBc, u"[Web발신]\nBC(1234)승인 홍*동 12,500원 일시불 11/08 14:23 GS25역삼점", kTaken, kCardBc, kPay, 12500, u"GS25역삼점"},
    {"BcCardOneLine", kBc, u"BC카드(3456)승인 홍*동 9,900원 일시불 11/02 12:00 넷플릭스", kTaken, kCardBc, kPay, 9900, u"넷플릭스"},
    {"KookminBcOneLine", kBc, u"국민BC(3045)승인 이*석님 12,650원 일시불 12/13 10:57 olleh-139770", kTaken, kCardBc, kPay, 12650, u"olleh-139770"},
    {"BusanBcTotalsBeforeShop", kBc, u"부산BC(1234)\n12,300원 사용\n개인\n홍*동님\n일시불 04/24 13:45\n총누적\n100,000원\n스타벅스", kTaken, kCardBc, kPay, 12300, u"스타벅스"},
    {"WooriBcKindFirst", kBc, u"[Web발신]\n[일시불.승인]\n186,000원\n우리BC(3*8*)강*권님\n04/07 23:17\n양은냄비", kTaken, 6, kPay, 186000, u"양은냄비"},
    {"NonghyupBcKindFirst", kBc, u"[Web발신]\n[일시불.승인]\n348,600원\n농협BC(1*0*)강*권님\n01/24 16:16\n(주)테크노에어포트몰", kTaken, 12, kPay, 348600, u"(주)테크노에어포트몰"},
    {"WooriBcInstalmentKindFirst", kBc, u"[Web발신]\n[10개월.승인]\n150,100원\n우리BC(3*8*)강*권님\n04/23 23:33\n(주)인터파크INT", kTaken, 6, kPay, 150100, u"(주)인터파크INT"},
    {"KookminBcSalesReceived", kBc, u"KB국민BC(1*2*) 홍*동님 매출접수 12,000원 일시불 10/05 12:30 GS25", kTaken, kCardBc, kPay, 12000, u"GS25"},
    {"IbkBcFromBcNumber", u"1588-4000", u"[Web발신]\n기업BC(3*8*)승인 홍*동님 8,800원 일시불 04/07 12:17 김밥천국", kTaken, 16, kPay, 8800, u"김밥천국"},
    {"BcWithoutCardName", kBc, u"[일시불.승인(0157)]04/06 23:15/5,080원 / 누적 123,400원/쿠팡", kTaken, kCardBc, kPay, 5080, u"쿠팡"},
    {"BusanBcFromTheBanksNumber", u"1588-6200", u"부산BC(1234)\n12,300원 사용\n개인\n홍*동님\n일시불 04/24 13:45\n총누적\n100,000원\n스타벅스", kTaken, kCardBc, kPay, 12300, u"스타벅스"},
    {"WooriBcCancellationKeepsItsCard", kBc, u"[Web발신]\n[승인취소]\n22,500원\n우리BC(0*5*)강*권님\n04/24 19:28\n(주)인터파크INT", kTaken, 6, kCancel, -22500, u"(주)인터파크INT"},
};

// The first row opens with an information line that also names the card; it must neither turn the
// message into a notice nor be taken for the shop. "체크승인" selects the check card, and the balance
// behind the shop is cut off. In the last row the amount shares the line with the approval word,
// so the parts cannot be found by line position.
const TodaysCase kWooriCases[] = {
    {"WooriAfterNoticeLine", kWoori, u"안내 ● 우리카드 이용안내\n우리(1234)승인\n홍*동님\n12,300원 일시불\n04/24 13:45\n스타벅스\n누적100,000원", kTaken, kCardWoori, kPay, 12300, u"스타벅스"},
    {"WooriLines", kWoori, u"[Web발신]\n우리카드(9012)승인\n홍*동님\n22,000원 일시불\n11/02 11:00\n카카오T", kTaken, kCardWoori, kPay, 22000, u"카카오T"},
    {"WooriCheckBalance", kWoori, u"[Web발신]\n우리카드(5678)체크승인 홍*동님 4,500원 11/06 09:30 메가MGC커피 잔액 302,100원", kTaken, kCardWooriCheck, kPay, 4500, u"메가MGC커피"},
    {"WooriAmountOnApprovalLine", kWoori, u"[Web발신]\n우리카드(1111)\n승인 12,000원\n08/29 19:20\n김밥천국", kTaken, kCardWoori, kPay, 12000, u"김밥천국"},
};

// The approval word can close the text, and then it must not stick to the shop: "이디야 강남 승인" gives
// "이디야 강남". Points behind the shop, "하나머니 210P 적립", are cut as well. One row alternates labels and
// values on separate lines, so "사용처" announces the shop and is not the shop itself. For the JSON
// row the title and the description are joined with a line end, and that text is what the record
// must store. Texts under the names 외환카드, KEB하나 and 하나SK카드 count as this card too.
const TodaysCase kHanaCases[] = {
    {"HanaMaskedNumberGlued", kHana, u"[Web발신]\n하나1*8*승인 박*렬 5,640원 일시불 07/29 03:28 카카오_택시_0 누적194,686원", kTaken, kCardHana, kPay, 5640, u"카카오_택시_0"},
    {"HanaApprovalWordLast", kHana, u"하나(1234) 홍*동님 09/21 12:40 6,500원 일시불 이디야 강남 승인", kTaken, kCardHana, kPay, 6500, u"이디야 강남"},
    {"HanaPointsAfterShop", kHana, u"[Web발신]\n하나카드(1234) 홍*동 승인 21,400원 일시불 10/08 12:30 배달의민족 하나머니 210P 적립", kTaken, kCardHana, kPay, 21400, u"배달의민족"},
    {"HanaLabelledLines", kHana, u"[Web발신]\n금액\n12,300원\n카드\n하나카드*\n손님명\n홍*동\n거래종류\n승인\n거래구분\n일시불\n사용처\n스타벅스\n거래시간\n04/24 13:45", kTaken, kCardHana, kPay, 12300, u"스타벅스"},
    {"HanaSk2010Slashes", kHana, u"하나SK카드(1*8*)강*권님 05/09 22:18 일시불/ 56,050원/승인/ (주)인터파크INT", kTaken, kCardHana, kPay, 56050, u"(주)인터파크INT"},
    {"HanaSk2010Cancellation", kHana, u"하나SK카드(1*8*)강*권님 05/09 22:19 일시불/ 56,050원/승인취소/ (주)인터파크INT", kTaken, kCardHana, kCancel, -56050, u"(주)인터파크INT"},
    {"ExchangeCardFormerNumber", u"15886700", u"[Web발신]\n외환카드(1*2*)승인 홍*동님 12,000원 일시불 10/05 12:30 스타벅스 누적345,000원", kTaken, kCardHana, kPay, 12000, u"스타벅스"},
    {"KebHanaFormerNumber", u"15886700", u"[Web발신]\nKEB하나(1*8*)승인 홍*동 8,500원 일시불 03/14 19:02 교보문고", kTaken, kCardHana, kPay, 8500, u"교보문고"},
    {"HanaSkNumberSlashes", u"15991155", u"하나SK카드(1*8*)강*권님 05/09 22:18 일시불/ 56,050원/승인/ (주)인터파크INT", kTaken, kCardHana, kPay, 56050, u"(주)인터파크INT"},
    {"HanaRcsAsJson", kHana, u"{\"title\":\"하나카드\",\"description\":\"하나1*8*승인 박*렬 5,640원 일시불 07/29 03:28 카카오_택시_0\"}", kTaken, kCardHana, kPay, 5640, u"카카오_택시_0", u"하나카드\n하나1*8*승인 박*렬 5,640원 일시불 07/29 03:28 카카오_택시_0"},
    {"HanaOverseasGluedUsd", kHana, u"하나7*1*해외승인 함*영 USD89.53 07/06 14:56 ANTHROPIC", kTaken, kCardHana, kPay, 0, u"ANTHROPIC"},
};

// The word behind the amount tells the cards apart: "12,350원 체크" gives type 9, while "일시불", "3개월"
// or "신용승인" gives kCardNh. The local-currency line repeats the amount in brackets and must not be
// taken for the shop. In the corporate row "(주)샘플상사" stands where the holder's name usually does,
// so the shop is still the last line, "한솥도시락".
const TodaysCase kNhCases[] = {
    {"NhCheckBalance", kNh, u"[Web발신]\nNH카드1*3*승인\n홍*동\n12,350원 체크\n12/06 20:37\n세븐일레븐 별나라점\n잔액222,210원", kTaken, 9, kPay, 12350, u"세븐일레븐 별나라점"},
    {"NhCreditTotal", kNh, u"[Web발신]\nNH카드1*2*승인\n김*겸\n52,000원 일시불\n11/21 18:30\n고기굽는집\n총누적1,234,000원", kTaken, kCardNh, kPay, 52000, u"고기굽는집"},
    {"NhCreditApprovalWord", kNh, u"[Web발신]\nNH카드1*2*신용승인\n홍*동\n12,300원\n04/24 13:45\n스타벅스\n총누적100,000원", kTaken, kCardNh, kPay, 12300, u"스타벅스"},
    {"NhLocalCurrencyLine", kNh, u"[Web발신]\nNH카드5*6*승인\n홍*동 8,000원 체크\n(지역화폐 8,000원 사용)\n04/24 13:45\n더벤티 영천시", kTaken, 9, kPay, 8000, u"더벤티 영천시"},
    {"NhCheckCompanyShop", kNh, u"NH카드1*3*승인\n홍*동\n10,000원 체크\n03/16 00:44\n(주)이니셜커뮤니케이션즈", kTaken, 9, kPay, 10000, u"(주)이니셜커뮤니케이션즈"},
    {"NhCorporateCheck", kNh, u"[Web발신]\nNH기업1*2*승인\n(주)샘플상사\n33,000원 체크\n10/02 12:15\n한솥도시락", kTaken, 9, kPay, 33000, u"한솥도시락"},
    {"NhInstalment", kNh, u"[Web발신]\nNH카드1*2*승인\n홍*동\n33,000원 3개월\n10/02 20:15\n쿠팡\n총누적567,000원", kTaken, kCardNh, kPay, 33000, u"쿠팡"},
};

// The digits 4321 right after the bracket belong to the card, so the amount is the 500,000 behind
// them. "일시불승인" has both words glued together and must still be read as an approval.
const TodaysCase kJeonbukCases[] = {
    {"JbCardKindGluedToApproval", kJeonbuk, u"[JBCard]4321 500,000원 일시불승인 10/22 13:00 롯데쇼핑주식회사", kTaken, 8, kPay, 500000, u"롯데쇼핑주식회사"},
};

// One row from this number begins with "6원 캐시백" and has "2,300원 결제" on the next line. The payment
// is 2300, so the amount is chosen by the word that follows it and not by its place.
constexpr std::u16string_view kTossBank = u"16617654";
// Payments from this number say just "체크카드(3308)" without naming the bank, so the card has to
// follow from the number. Deposits and withdrawals come from the same number and must be refused
// as account movements.
constexpr std::u16string_view kKakaoBank = u"15993333";
// Here too the text says no more than "카드(1234)". The shop stands between the amount and the card,
// and the time comes last, unlike in the other bank rows.
constexpr std::u16string_view kKbank = u"15221000";
// A pay app, so the number does not settle the card and the text has to. "하나카드" gives kCardHana
// and "토스뱅크" that bank's check card, while "토스머니" is the app's own money and is refused with
// NoCardName.
constexpr std::u16string_view kToss = u"15994905";

// The internet banks' check cards and the pay apps, as texts and as app notifications (the live link
// writes a notification as its title, a line end and its text). Real texts from other projects'
// public test data, names masked.
const TodaysCase kAppCases[] = {
    {"TossBankAmountFirstBarShop", kTossBank, u"162,500원 결제\n토스뱅크 체크카드 | 갓포아키제주도점\n잔액 49,034원", kTaken, kCardTossBankCheck, kPay, 162500, u"갓포아키제주도점"},
    {"TossBankCashbackTitleIsNoPayment", kTossBank, u"6원 캐시백\n2,300원 결제 | 세븐일레븐 강동열린점\n잔액 146,658원(토스뱅크 체크카드)", kTaken, kCardTossBankCheck, kPay, 2300, u"세븐일레븐 강동열린점"},
    {"TossBankSubscription", kTossBank, u"49,000원 결제\n토스뱅크 체크카드 | 정기과금_카카오페이 잔액 111원", kTaken, kCardTossBankCheck, kPay, 49000, u"정기과금_카카오페이"},
    {"TossBankDepositRefused", kTossBank, u"200,000원 입금\n홍*동 → 내 토스뱅크 통장", Rejection::AccountMovement},
    {"KakaoBankNoCardName", kKakaoBank, u"카드 결제 5,100원\n체크카드(3308) | 청계상회 잔액 185,400원", kTaken, kCardKakaoBankCheck, kPay, 5100, u"청계상회"},
    {"KakaoBankCancellation", kKakaoBank, u"카드 결제 취소 17,150원\n체크카드(3346) | 쿠팡(쿠페이) 잔액 51,598원", kTaken, kCardKakaoBankCheck, kCancel, -17150, u"쿠팡(쿠페이)"},
    {"KakaoBankDepositRefused", kKakaoBank, u"입금 398,400원\n홍*동 → 입출금통장(1111) 잔액 1,000,000원", Rejection::AccountMovement},
    {"KakaoBankWithdrawalTextRefused", kKakaoBank, u"[카카오뱅크] 홍*동(1234) 12/11 15:42 출금 7,250원 세븐일레븐 가평목동 잔액 4,123,123원", Rejection::AccountMovement},
    {"KakaoBankPromotionRefused", kKakaoBank, u"최대 5만원 결제 혜택 도착!\n결제 혜택은 이틀 동안 확인 가능해요. 알림 해지 : 로그인 > 혜택 > 알림 해지", Rejection::NoCardName},
    {"KbankLines", kKbank, u"승인 12,000원\n스타벅스 역삼점\n카드(1234) | 10/05 12:30", kTaken, kCardKbankCheck, kPay, 12000, u"스타벅스 역삼점"},
    {"KbankLoanDepositRefused", kKbank, u"케이뱅크 입금 3,000,000원 대출실행 ( 원금 ) | 생활통장(0000) 잔액 3,109,662원", Rejection::AccountMovement},
    {"TossPayAnotherIssuersCard", kToss, u"133,500원 결제\n하나카드 | 비비큐 강동밀레니얼점(일시불)", kTaken, kCardHana, kPay, 133500, u"비비큐 강동밀레니얼점"},
    {"TossPayItsBanksCardDone", kToss, u"15,000원 결제 완료\n토스뱅크 ・ 구글페이먼트코리아 유한회사", kTaken, kCardTossBankCheck, kPay, 15000, u"구글페이먼트코리아 유한회사"},
    // edge cases written for the rules: a 송금, and a payment from the app's money, which is no card
    {"TossPayRemittanceRefused", kToss, u"10,000원 송금\n홍*동님에게 보냈어요", Rejection::AccountMovement},
    {"TossPayWithoutCardRefused", kToss, u"3,000원 결제\n토스머니 | 편의점", Rejection::NoCardName},
};

// Every cancellation wording is a cancellation; the rows of the silent errors first.
const TodaysCase kCancellationCases[] = {
    // the wording of Hyundai's cancellation, after its usual head ("[현대카드] 홍*동님 … 사용")
    {"HyundaiUseCancellationProcessed", kHyundai, u"[현대카드] 홍*동님 10/05 12:30 스타벅스 사용 4,500원 취소처리되었습니다", kTaken, 1, kCancel, -4500, u"스타벅스"},
    {"HyundaiUseCancellationProcessedShort", kHyundai, u"[현대카드] 홍*동님 스타벅스 사용 4,500원 취소처리", kTaken, 1, kCancel, -4500, u"스타벅스"},
    {"LotteShopFirstCancellationDone", kLotte, u"토스페이먼츠 주식회사 118,329원 취소완료 홍*동 롯데1*3* 11/06", kTaken, 3, kCancel, -118329, u"토스페이먼츠 주식회사"},
    {"WooriApprovalCancellation", kWoori, u"우리(1234)승인취소 홍*동님 4562원 일시불 12/07 20:29 네이버페이 누적123,456원", kTaken, kCardWoori, kCancel, -4562, u"네이버페이"},
    // the real Samsung layout with the "결제취소" wording of other issuers
    {"SamsungPaymentCancellation", kSamsung, u"[Web발신]\n삼성1234결제취소 홍*동\n8,000원 일시불\n09/02 20:16 (주)에스더포", kTaken, 0, kCancel, -8000, u"(주)에스더포"},
};

// Bank account texts from an issuer's number: never spending, whatever else they hold.
const TodaysCase kAccountCases[] = {
    {"NhBankDepositGluedAmount", kNh, u"농협 입금73,000원 08/14 23:34 123-****-4567-89 HONGGILD 잔액123,189원", Rejection::AccountMovement},
    {"HanaBankWithdrawalGluedAmount", kHana, u"하나,09/10 11:17 123******45607 출금13,958원 0908_GOOGLE*i 잔액669,942원", Rejection::AccountMovement},
    {"KbBankCheckCardWithdrawal", kKb, u"[KB]11/18 14:58 123456**789 과일놀이터 체크카드출금 18,000 잔액238,281", Rejection::NoCardName},
};

// Amounts as some texts write them: a blank before "원", a currency glued to the amount; and the
// automatic payments and subscriptions.
const TodaysCase kAmountFormCases[] = {
    // the KB check-card row above with a blank before "원", as texts of the "N 원 사용" form write it
    {"KbCheckBlankBeforeWon", kKb, u"[Web발신] KB국민체크(9876) 홍*동 08/29 13:05 15,000 원 이마트트레이더스", kTaken, 19, kPay, 15000, u"이마트트레이더스"},
    {"HyundaiKrwGluedToAmount", kHyundai, u"[Web발신]\n현대 네이버 해외승인\n김*수\n10/10 20:46\nKRW29,000.00\nEXAMPLE*SUBSCRIPTION", kTaken, 1, kPay, 29000, u"EXAMPLE*SUBSCRIPTION"},
    {"SamsungAutomaticPaymentReceived", kSamsung, u"[Web발신]\n[삼성카드]0163\n자동결제 08/23접수\n한화손해보험(주)\n127,860원", kTaken, 0, kPay, 127860, u"한화손해보험(주)"},
    {"ShinhanSubscriptionApproval", kShinhan, u"[Web발신]\n신한카드(1234) 홍*동님 정기결제 17,000원 12/01 06:00 넷플릭스", kTaken, 2, kPay, 17000, u"넷플릭스"},
};

// The rules that keep notices, refusals, limits and footers out of the book, one or two rows each.
const TodaysCase kRuleCases[] = {
    // refusal: the family of refusal words, glued or apart, wherever they stand
    {"RefusalNhApprovalFailedBalanceShort", kNh, u"[Web발신]\nNH카드1*3*승인실패\n홍*동\n12,350원 체크\n12/06 20:37\n세븐일레븐 별나라점\n잔액부족", Rejection::Declined},
    {"RefusalWooriApprovalImpossible", kWoori, u"[Web발신]\n우리(1234)승인불가\n홍*동님\n22,000원 일시불\n11/02 11:00\n카카오T", Rejection::Declined},
    {"RefusalHanaNotApprovedLimitExceeded", kHana, u"[Web발신]\n하나1*8*미승인 박*렬 55,000원 일시불 07/29 03:28 쿠팡 한도초과", Rejection::Declined},
    {"RefusalLotteSpacedWords", kLotte, u"[Web발신]\n롯데카드 승인 실패\n홍*동님 8,900원 일시불\n09/21 08:10 GS25 역삼점\n(잔액 부족)", Rejection::Declined},
    {"RefusalKbErrorLast", kKb, u"[Web발신]\nKB국민카드1*2*승인\n홍*동님\n12,500원 일시불\n10/01 12:31\n스타벅스\n승인오류", Rejection::Declined},
    // notice: bills and payments, whatever the blanks
    {"NoticeShinhanSpacedDueAmount", kShinhanBills, u"[Web발신]\n[신한카드] 홍*동님 12월 결제 예정 금액 1,234,000원 (12/14 기준)", Rejection::Notice},
    {"NoticeKbAmountToPay", kKb, u"[Web발신]\n[KB국민카드] 홍*동님 11/30 기준 결제하실 금액 512,300원 결제일 12/15", Rejection::Notice},
    {"NoticeHyundaiPaymentDone", kHyundai, u"[Web발신]\n[현대카드] 홍*동님 카드대금 결제 완료\n1,234,000원 12/15", Rejection::Notice},
    {"NoticeKbAccountWithdrawal", kKb, u"[Web발신]\n[KB국민카드] 홍*동님 08/29 13:05 출금 15,000원 결제계좌 확인", Rejection::AccountMovement},
    {"NoticeSamsungPrepayment", kSamsung, u"[Web발신]\n[삼성카드] 홍*동님 선결제 300,000원 12/10 14:00 처리되었습니다.", Rejection::Notice},
    // amount: decimals of won; limits and balances before the amount are never the payment
    {"AmountShinhanDecimalWon", kShinhan, u"[Web발신]\n신한카드(1234)승인 홍*동 12,500.00원(일시불)10/05 12:30 스타벅스", kTaken, 2, kPay, 12500, u"스타벅스"},
    {"AmountLotteLimitBalanceFirst", kLotte, u"[Web발신]\n롯데카드 승인 홍*동\n한도잔액 1,000,000원\n7,700원 일시불\n10/28 12:00 맘스터치", kTaken, 3, kPay, 7700, u"맘스터치"},
    {"AmountNhRemainingLimitFirst", kNh, u"[Web발신]\nNH카드1*2*승인 홍*동 잔여한도 500,000원 17,000원 일시불 11/05 21:15 카카오T택시", kTaken, kCardNh, kPay, 17000, u"카카오T택시"},
    // cancellation: only where the word qualifies the approval, not in a footer
    {"CancellationFooterIsNoCancellation", kHana, u"[Web발신]\n하나카드(1234) 홍*동 승인 21,400원 일시불 10/08 12:30 배달의민족\n(취소시 포인트 회수)", kTaken, kCardHana, kPay, 21400, u"배달의민족"},
    {"CancellationGluedToCardNumber", kKb, u"[Web발신]\nKB국민카드1234취소\n홍*동님\n120,000원 05개월\n10/10 10:32\n샘플몰(페이)\n누적380,000원", kTaken, 4, kCancel, -120000, u"샘플몰(페이)"},
    // shop: names holding a word of another kind stay whole
    {"ShopWithBalanceWord", kKb, u"[Web발신] KB국민체크(9876) 홍*동 08/29 13:05 15,000원 잔액충전소", kTaken, 19, kPay, 15000, u"잔액충전소"},
    {"ShopWithDepositWord", kWoori, u"[Web발신]\n우리카드(9012)승인\n홍*동님\n22,000원 일시불\n11/02 11:00\n입금대행PG", kTaken, kCardWoori, kPay, 22000, u"입금대행PG"},
    {"ShopWithCheckWord", kShinhan, u"신한카드(1234)승인 홍*동 84,300원(일시불)09/06 19:42 체크인게스트하우스 누적1,234,567원", kTaken, 2, kPay, 84300, u"체크인게스트하우스"},
    {"ShopWithRefusalSyllables", kShinhan, u"신한카드(1234)승인 홍*동 12,000원(일시불)10/05 12:30 불가마사우나 누적1,234,567원", kTaken, 2, kPay, 12000, u"불가마사우나"},
    {"ShopNameWithDigitsAfterBracket", kBc, u"[Web발신]\nBC(1234)승인 홍*동 12,500원 일시불 11/08 14:23 지에스(GS)25 역삼점", kTaken, kCardBc, kPay, 12500, u"지에스(GS)25 역삼점"},
    {"ShopTotalGluedToIt", kHana, u"[Web발신]\n하나1*8*승인 박*렬 5,640원 일시불 07/29 03:28 카카오택시누적194,686원", kTaken, kCardHana, kPay, 5640, u"카카오택시"},
    {"ShopNeverTheCurrency", kShinhan, u"[Web발신]\n신한카드(1234)해외승인 홍*동 1,234.00 RUB 11/05 03:12 YANDEX.TAXI", kTaken, 2, kPay, 0, u"YANDEX.TAXI"},
};

// The clean-up on its own: the same approval with the marks and forms the phone may deliver.
const TodaysCase kCleanupCases[] = {
    {"WebMarkUpperCase", kNh, u"[WEB발신]\nNH카드1*2*승인\n홍*동\n17,000원 일시불\n11/05 21:15\n카카오T택시", kTaken, kCardNh, kPay, 17000, u"카카오T택시"},
    {"InternationalMark", kNh, u"[국제발신]\nNH카드1*2*승인\n홍*동\n17,000원 일시불\n11/05 21:15\n카카오T택시", kTaken, kCardNh, kPay, 17000, u"카카오T택시"},
    {"CarriageReturns", kNh, u"[Web발신]\r\nNH카드1*2*승인\r\n홍*동\r\n17,000원 일시불\r\n11/05 21:15\r\n카카오T택시\r\n", kTaken, kCardNh, kPay, 17000, u"카카오T택시"},
    {"FullWidthSpacesAndTrailingBlanks", kNh, u"[Web발신]\u3000NH카드1*2*승인\u3000홍*동\u300017,000원 일시불 11/05 21:15 카카오T택시   \n  ", kTaken, kCardNh, kPay, 17000, u"카카오T택시"},
    {"ForwardMarkAtTheEnd", kNh, u"[Web발신]\nNH카드1*2*승인 홍*동 17,000원 일시불 11/05 21:15 카카오T택시[FW]", kTaken, kCardNh, kPay, 17000, u"카카오T택시"},
    {"IndentedLines", kNh, u"[Web발신]\n\t\t\t\tNH카드1*3*승인\n\t\t\t\t홍*동\n\t\t\t\t12,350원 체크\n\t\t\t\t12/06 20:37\n\t\t\t\t세븐일레븐 별나라점\n\t\t\t\t잔액222,210원", kTaken, 9, kPay, 12350, u"세븐일레븐 별나라점"},
};

// Messages of known numbers that name no card of the sender's family, and numbers of nobody.
const TodaysCase kOtherCases[] = {
    {"ShopOfAnotherFamilyOnly", kLotte, u"[Web발신]\n롯데마트 12,000원 10/20 13:00", Rejection::NoCardName},
    {"WrongFamilyForNumber", kSamsung, u"[Web발신]\nKB국민카드1*2*승인\n홍*동님\n12,500원 일시불\n10/01 12:31\n스타벅스", Rejection::CardOfAnotherIssuer},
    {"UnknownNumberKbApproval", u"16449999", u"[Web발신]\nKB국민카드1*2*승인\n홍*동님\n12,500원 일시불\n10/01 12:31\n스타벅스", kTaken, 4, kPay, 12500, u"스타벅스"},
    {"UnknownNumberChat", u"01012345678", u"오늘 저녁 승인 났어?", Rejection::UnknownSender},
    {"UnknownNumberCardNameWithoutTime", u"01012345678", u"KB국민카드 승인 났어? 12,000원이던데", Rejection::UnknownSender},
    {"NoAmount", kKb, u"[Web발신]\nKB국민카드1*2*승인\n홍*동님\n10/01 12:31\n스타벅스", Rejection::NoAmount},
    {"AmountTooLarge", kKb, u"[Web발신]\nKB국민카드1*2*승인\n홍*동님\n99,999,999,999원 일시불\n10/01 12:31\n스타벅스", Rejection::AmountOutOfRange},
    {"EmptyBody", kKb, u"", Rejection::NoCardName},
    {"OnlyTheWebMark", kKb, u"[Web발신]", Rejection::NoCardName},
};

// Runs every row twice. The 2010 rules must refuse it first, then the same message goes through
// today's formats and is compared with the row: first the reason, then the result, then the
// record. Both runs use the same stored message but separate records.
TEST_P(CurrentFormatTest, ParsesAsTheTableSays)
{
    const TodaysCase& given = GetParam();
    // Rows leave the message column empty when the text is stored as it came. The JSON row fills
    // it, since its record must hold the joined text and not the JSON.
    const std::u16string_view stored = given.message.empty() ? given.body : given.message;
    // The shared record check takes a ParseCase, so the row is translated into one, with the
    // stored text in place of the raw body.
    const ParseCase row{given.name,     given.sender,      stored,       given.outcome == kTaken,
                        given.cardType, given.expenseType, given.amount, given.storeName};
    // The message itself is built from the raw body, as the phone would deliver it. The receive
    // time is the same fixed value for all rows.
    const StoredMessage message = messageOf({given.name, given.sender, given.body, true}, u"2026/11/21 18:30:12");
    // The body goes into a field of fixed width. A row too long for it would be cut, and the test
    // would then judge a shorter text than the table shows.
    ASSERT_EQ(textOf(message.body), given.body) << "the row's body does not fit the field";

    const CardSmsParser parser;
    // A record of its own, so that nothing the 2010 rules might write can reach the record checked
    // below.
    ExpenseRecord classic = recordWithCallerValues();
    ASSERT_EQ(parseWithFormats(parser, ReceivedMessage(message), classic, MessageFormats::Classic), 0)
        << "the 2010 rules take this row, so it does not test today's recognizer";

    // This copy stays untouched: the check at the end receives the state before and after parsing
    // along with the row.
    const ExpenseRecord before = recordWithCallerValues();
    ExpenseRecord record = before;
    ParseOutcome outcome;
    const std::int32_t result = parseWithFormats(parser, ReceivedMessage(message), record, MessageFormats::Current, &outcome);
    // The reasons are compared as text, so a failure prints words and not enum numbers. The check
    // is not fatal, so a wrong reason is reported even when the result below is wrong too.
    EXPECT_EQ(toUtf8(rejectionText(outcome.rejection)), toUtf8(rejectionText(given.outcome)));
    // Fatal, because the checks below make sense just when the message was taken or refused as the
    // row says.
    ASSERT_EQ(result, row.accepted ? 1 : 0);
    // For a refused row the test ends here, with no format named as the one that accepted it. The
    // record is not compared in this case.
    if (!row.accepted) {
        EXPECT_EQ(outcome.acceptedBy, AcceptedBy::None);
        return;
    }
    // The 2010 rules were shown to refuse this row above, so the acceptance has to be credited to
    // the current formats.
    EXPECT_EQ(outcome.acceptedBy, AcceptedBy::Current);
    expectRecordAsTheRowSays(record, before, row);
}

// Each table needs a line of its own here; a table without one is never run. The prefix starts the
// test's name, as in "Kb/CurrentFormatTest.ParsesAsTheTableSays/KbLines", so one issuer can be run
// alone with a filter.
INSTANTIATE_TEST_SUITE_P(Kb, CurrentFormatTest, testing::ValuesIn(kKbCases), todaysCaseName);
INSTANTIATE_TEST_SUITE_P(Shinhan, CurrentFormatTest, testing::ValuesIn(kShinhanCases), todaysCaseName);
INSTANTIATE_TEST_SUITE_P(Samsung, CurrentFormatTest, testing::ValuesIn(kSamsungCases), todaysCaseName);
INSTANTIATE_TEST_SUITE_P(Hyundai, CurrentFormatTest, testing::ValuesIn(kHyundaiCases), todaysCaseName);
INSTANTIATE_TEST_SUITE_P(Lotte, CurrentFormatTest, testing::ValuesIn(kLotteCases), todaysCaseName);
INSTANTIATE_TEST_SUITE_P(Citi, CurrentFormatTest, testing::ValuesIn(kCitiCases), todaysCaseName);
INSTANTIATE_TEST_SUITE_P(Bc, CurrentFormatTest, testing::ValuesIn(kBcCases), todaysCaseName);
INSTANTIATE_TEST_SUITE_P(Woori, CurrentFormatTest, testing::ValuesIn(kWooriCases), todaysCaseName);
INSTANTIATE_TEST_SUITE_P(Hana, CurrentFormatTest, testing::ValuesIn(kHanaCases), todaysCaseName);
INSTANTIATE_TEST_SUITE_P(Nh, CurrentFormatTest, testing::ValuesIn(kNhCases), todaysCaseName);
INSTANTIATE_TEST_SUITE_P(Jeonbuk, CurrentFormatTest, testing::ValuesIn(kJeonbukCases), todaysCaseName);
INSTANTIATE_TEST_SUITE_P(Apps, CurrentFormatTest, testing::ValuesIn(kAppCases), todaysCaseName);
// The cancellation word may stand far from the approval or use word: "스타벅스 사용 4,500원 취소처리되었습니다"
// has both "사용" and "취소" and must give -4500. The Woori row writes its amount without a comma,
// "4562원".
INSTANTIATE_TEST_SUITE_P(Cancellations, CurrentFormatTest, testing::ValuesIn(kCancellationCases), todaysCaseName);
// These texts hold a time, an amount and something like a shop, so they could pass for payments.
// Two are refused as account movements. The KB one expects NoCardName, although it says "체크카드출금".
INSTANTIATE_TEST_SUITE_P(Accounts, CurrentFormatTest, testing::ValuesIn(kAccountCases), todaysCaseName);
// "15,000 원" and "KRW29,000.00" must give the same amounts as their usual spellings, 15000 and
// 29000. In the Samsung row the shop stands before the amount, and the date is glued to "접수".
INSTANTIATE_TEST_SUITE_P(AmountForms, CurrentFormatTest, testing::ValuesIn(kAmountFormCases), todaysCaseName);
// Many of these rows are there to keep a rule from reaching too far. "불가마사우나" contains "불가" and
// "입금대행PG" contains "입금", yet both are shops and their rows are taken. The footer "(취소시 포인트 회수)"
// does not make a cancellation, while "1234취소" does. A refusal counts even when it follows a
// complete approval, as with "승인오류" on the last line.
INSTANTIATE_TEST_SUITE_P(Rules, CurrentFormatTest, testing::ValuesIn(kRuleCases), todaysCaseName);
// Apart from the indented one, these rows carry the same payment of 17,000원 at "카카오T택시". The marks
// around it, carriage returns, wide spaces and a trailing "[FW]" must leave no trace in the shop
// name.
INSTANTIATE_TEST_SUITE_P(Cleanup, CurrentFormatTest, testing::ValuesIn(kCleanupCases), todaysCaseName);
// From an unknown number a complete card approval is taken, but a chat line with a card name and
// an amount and no time is refused as UnknownSender. A KB text from Samsung's number is refused
// too. 99,999,999,999 is beyond the 32-bit limit of 2,147,483,647, so it must give
// AmountOutOfRange and not a wrapped number.
INSTANTIATE_TEST_SUITE_P(Other, CurrentFormatTest, testing::ValuesIn(kOtherCases), todaysCaseName);

} // namespace
