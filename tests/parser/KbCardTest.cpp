/*
 * Runs a table of KB texts through the tests of ParseCaseTest, whose bodies live with the shared
 * helpers, so a further case needs only a further row.
 */
#include "ParserCases.h"

namespace {

constexpr std::u16string_view kKb = u"15881788";

// After the body come the verdict, card type, expense type, amount and shop; a refused row stops
// at false because the rest is not compared. Both check card marks give type 19, the plain card 4.
// The amount must fit a signed 32-bit integer: 2,147,483,647 is taken and one more is refused,
// while a bare 원 counts as 0.
const ParseCase kKbCases[] = {
    {"CreditCard", kKb, u"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용", true, 4, 0, 5000, u"스타벅스"},
    {"CheckCard", kKb, u"[KB체크]홍길동님 03/02 13:05 이마트 12,340원 사용", true, 19, 0, 12340, u"이마트"},
    {"DualCheckCard", kKb, u"[KB듀얼체크]홍길동님 03/02 13:05 GS25 1,500원 사용", true, 19, 0, 1500, u"GS25"},
    {"ForwardMarkAfterSuffix", kKb, u"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용[FW]", true, 4, 0, 5000, u"스타벅스"},
    {"ForwardMarkAndLineFeed", kKb, u"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용[FW]\n", true, 4, 0, 5000, u"스타벅스"},
    {"ManyCommasAndBlanks", kKb, u"[KB카드]홍길동님\t03/02  13:05\r\n현대자동차 1,234,567원 일시불 사용", true, 4, 0, 1234567, u"현대자동차"},
    {"LargestAmount", kKb, u"[KB카드]홍길동님 03/02 13:05 부동산 2,147,483,647원 사용", true, 4, 0, 2147483647, u"부동산"},
    {"AmountWithoutDigitsIsZero", kKb, u"[KB카드]홍길동님 03/02 13:05 스타벅스 원 사용", true, 4, 0, 0, u"스타벅스"},

    {"SuffixThenLineFeed", kKb, u"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용\n", false},
    {"SuffixThenBlank", kKb, u"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용 ", false},
    {"AmountWithoutWon", kKb, u"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000 사용", false},
    {"BlankAfterMarkerShiftsTheWords", kKb, u"[KB카드] 홍길동님 03/02 13:05 스타벅스 5,000원 사용", false},
    {"LowerCaseMarker", kKb, u"[kb카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용", false},
    {"BlankBeforeMarker", kKb, u" [KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용", false},
    {"AmountTooLarge", kKb, u"[KB카드]홍길동님 03/02 13:05 부동산 2,147,483,648원 사용", false},
    {"NotAnApproval", kKb, u"[KB국민카드] 3월 결제예정금액은 150,000원입니다", false},
};

INSTANTIATE_TEST_SUITE_P(KbCard, ParseCaseTest, testing::ValuesIn(kKbCases), parseCaseName);

} // namespace
