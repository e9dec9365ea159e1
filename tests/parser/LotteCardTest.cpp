/*
 * Runs a table of Lotte texts through the shared ParseCaseTest, accepted rows first and refused
 * rows after them.
 */
#include "ParserCases.h"

namespace {

constexpr std::u16string_view kLotte = u"15888100";

// The word after the amount must name a kind of payment: 일시불 and 할부03개월 are taken, but the same
// kinds ending in 취소, or 일 alone, are refused. Of 15,000원(누적20,000원) only the figure before the
// first 원 counts, giving 15000.
const ParseCase kLotteCases[] = {
    {"LumpSum", kLotte, u"롯데카드 홍길동님 15,000원 일시불 03/02 13:05 롯데마트", true, 3, 0, 15000, u"롯데마트"},
    {"Instalments", kLotte, u"롯데카드 홍길동님 300,000원 할부03개월 03/02 13:05 롯데백화점", true, 3, 0, 300000, u"롯데백화점"},
    {"CharactersAfterWonIgnored", kLotte, u"롯데카드 홍길동님 15,000원(누적20,000원) 일시불 03/02 13:05 롯데마트", true, 3, 0, 15000, u"롯데마트"},
    {"FewerWordsEmptyShop", kLotte, u"롯데카드 홍길동님 15,000원 일시불", true, 3, 0, 15000, u""},

    // A real instalment cancellation (name masked): booked as a payment it would count the cancelled
    // purchase twice.
    {"InstalmentCancellation", kLotte, u"롯데카드 강*권님 65,550원 할부(11)취소 05/09 23:02 (주)인터파크", false},
    {"LumpSumCancellation", kLotte, u"롯데카드 강*권님 65,550원 일시불취소 05/09 23:02 (주)인터파크", false},
    {"OtherPaymentKind", kLotte, u"롯데카드 홍길동님 15,000원 취소 03/02 13:05 롯데마트", false},
    {"KindOnlyOneCharacter", kLotte, u"롯데카드 홍길동님 15,000원 일 03/02 13:05 롯데마트", false},
    {"AmountWithoutWon", kLotte, u"롯데카드 홍길동님 15,000 일시불 03/02 13:05 롯데마트", false},
    {"WrongMarker", kLotte, u"롯데 카드 홍길동님 15,000원 일시불 03/02 13:05 롯데마트", false},
};

INSTANTIATE_TEST_SUITE_P(LotteCard, ParseCaseTest, testing::ValuesIn(kLotteCases), parseCaseName);

} // namespace
