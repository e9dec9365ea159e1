/*
 * Covers three issuers with short rule sets, which differ in how much of the text they insist on.
 * Jeonbuk checks the date, time and amount shapes, while the other two accept a text that ends
 * early and leave the shop empty and the amount zero.
 */
#include "ParserCases.h"

namespace {

constexpr std::u16string_view kJeonbuk = u"15884477";
constexpr std::u16string_view kTongyang = u"15882600";
constexpr std::u16string_view kCheck = u"15881600";

// The time must carry seconds, so 13:05:24 passes and 13:05 fails. The [FW] mark has to be removed
// even with a carriage return after it, or it would stay attached to the shop.
const ParseCase kJeonbukCases[] = {
    {"Approval", kJeonbuk, u"[전북은행] 홍길동님 32,000원 승인 03/02 13:05:24 홈플러스", true, 8, 0, 32000, u"홈플러스"},
    {"ForwardedWithLineEnd", kJeonbuk, u"[전북은행] 홍길동님 32,000원 승인 03/02 13:05:24 홈플러스[FW]\r", true, 8, 0, 32000, u"홈플러스"},

    {"TimeWithoutSeconds", kJeonbuk, u"[전북은행] 홍길동님 32,000원 승인 03/02 13:05 홈플러스", false},
    {"DateWithOneDigitMonth", kJeonbuk, u"[전북은행] 홍길동님 32,000원 승인 3/02 13:05:24 홈플러스", false},
    {"AmountWithoutWon", kJeonbuk, u"[전북은행] 홍길동님 32,000 승인 03/02 13:05:24 홈플러스", false},
    {"WrongMarker", kJeonbuk, u"[전북] 홍길동님 32,000원 승인 03/02 13:05:24 홈플러스", false},
};

// The amount is word 5, counted from 0, and reads as 4500 with or without 원.
const ParseCase kTongyangCases[] = {
    {"AmountWithWon", kTongyang, u"[동양] 홍길동님 CMA체크 03/02 13:05 4,500원 스타벅스", true, 18, 0, 4500, u"스타벅스"},
    {"AmountWithoutWon", kTongyang, u"[동양] 홍길동님 CMA체크 03/02 13:05 4500 스타벅스", true, 18, 0, 4500, u"스타벅스"},
    {"FewerWordsEmptyShopZeroAmount", kTongyang, u"[동양] 홍길동님", true, 18, 0, 0, u""},

    {"WrongMarker", kTongyang, u"[동양증권] 홍길동님 CMA체크 03/02 13:05 4,500원 스타벅스", false},
};

// A missing amount counts as zero, but one that is present and too large, such as 7,500,000,000,
// rejects the text.
const ParseCase kCheckApprovalCases[] = {
    {"Approval", kCheck, u"[체크승인] 7,500원 NH(1*2*) 홍길동님 03/02 파리바게뜨", true, 9, 0, 7500, u"파리바게뜨"},
    {"MarkerOnly", kCheck, u"[체크승인]", true, 9, 0, 0, u""},

    {"MarkerWithoutBrackets", kCheck, u"체크승인 7,500원 NH(1*2*) 홍길동님 03/02 파리바게뜨", false},
    {"AmountTooLarge", kCheck, u"[체크승인] 7,500,000,000원 NH(1*2*) 홍길동님 03/02 파리바게뜨", false},
};

INSTANTIATE_TEST_SUITE_P(JeonbukBank, ParseCaseTest, testing::ValuesIn(kJeonbukCases), parseCaseName);
INSTANTIATE_TEST_SUITE_P(Tongyang, ParseCaseTest, testing::ValuesIn(kTongyangCases), parseCaseName);
INSTANTIATE_TEST_SUITE_P(CheckApproval, ParseCaseTest, testing::ValuesIn(kCheckApprovalCases), parseCaseName);

} // namespace
