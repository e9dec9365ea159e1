/*
 * Feeds table rows to the shared parse test to fix how a Samsung card text is read by word
 * position. Counting words from 0, the date and time must be words 1 and 2, and a bonus club word
 * at 3 or 4 moves the shop and amount behind it. A rejected row ends at false, with no expected
 * values.
 */
#include "ParserCases.h"

namespace {

constexpr std::u16string_view kSamsung = u"15888700";
constexpr std::u16string_view kSamsung2 = u"15888900";

// With 보너스클럽 at word 3, shop and amount are words 4 and 5 and 원 may be missing; at word 4 they are
// words 5 and 6 and 원 is required. Position 3 wins when both match, so the second 보너스클럽 becomes
// the shop.
const ParseCase kSamsungCases[] = {
    {"Plain", kSamsung, u"삼성카드 03/02 13:05 이마트 12,300원 일시불", true, 0, 0, 12300, u"이마트"},
    {"FamilyCardSecondNumber", kSamsung2, u"삼성가족카드 03/02 13:05 이마트 12,300원 일시불", true, 0, 0, 12300, u"이마트"},
    {"BonusClubWord3AmountWithoutWon", kSamsung, u"삼성카드 03/02 13:05 보너스클럽 GS칼텍스 50000 적립", true, 0, 0, 50000, u"GS칼텍스"},
    {"BonusClubWord3AmountWithWon", kSamsung, u"삼성카드 03/02 13:05 보너스클럽 GS칼텍스 50,000원", true, 0, 0, 50000, u"GS칼텍스"},
    {"BonusClubWord4", kSamsung, u"삼성카드 03/02 13:05 홍길동 보너스클럽 SK주유소 61,000원", true, 0, 0, 61000, u"SK주유소"},
    {"BonusClubWord3And4", kSamsung, u"삼성카드 03/02 13:05 보너스클럽 보너스클럽 7,000원", true, 0, 0, 7000, u"보너스클럽"},
    {"BonusClubWord5IsPlainLayout", kSamsung, u"삼성카드 03/02 13:05 이마트 9,900원 보너스클럽", true, 0, 0, 9900, u"이마트"},
    {"BonusClubWord4Forwarded", kSamsung, u"삼성카드 03/02 13:05 홍길동 보너스클럽 SK주유소 61,000원[FW]", true, 0, 0, 61000, u"SK주유소"},

    {"OneDigitMonth", kSamsung, u"삼성카드 3/02 13:05 이마트 12,300원 일시불", false},
    {"TimeWithoutColon", kSamsung, u"삼성카드 03/02 1305 이마트 12,300원 일시불", false},
    {"DateTooShort", kSamsung, u"삼성카드 03 13:05 이마트 12,300원 일시불", false},
    {"PlainAmountWithoutWon", kSamsung, u"삼성카드 03/02 13:05 이마트 12,300 일시불", false},
    {"BonusClubWord4AmountWithoutWon", kSamsung, u"삼성카드 03/02 13:05 홍길동 보너스클럽 SK주유소 61,000", false},
    {"OtherIssuersMarker", kSamsung, u"삼성체크 03/02 13:05 이마트 12,300원 일시불", false},
};

INSTANTIATE_TEST_SUITE_P(SamsungCard, ParseCaseTest, testing::ValuesIn(kSamsungCases), parseCaseName);

} // namespace
