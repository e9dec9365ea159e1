/*
 * Checks the Citi approval rule through the shared table test: counting from 0, word 0 must be
 * "씨티카드", word 2 "승인내역", and the word after the shop must end in "원", so "23,000원(일시불)" is
 * refused.
 */
#include "ParserCases.h"

namespace {

constexpr std::u16string_view kCiti = u"15661000";

const ParseCase kCitiCases[] = {
    {"Approval", kCiti, u"씨티카드 홍길동님 승인내역 03/02 13:05 교보문고 23,000원 일시불", true, 5, 0, 23000, u"교보문고"},
    {"ApprovalEndingAtAmount", kCiti, u"씨티카드 홍길동님 승인내역 03/02 13:05 교보문고 23,000원", true, 5, 0, 23000, u"교보문고"},

    {"KeywordIsWord1", kCiti, u"씨티카드 승인내역 홍길동님 03/02 13:05 교보문고 23,000원", false},
    {"KeywordIsWord3", kCiti, u"씨티카드 홍길동님 03/02 승인내역 13:05 교보문고 23,000원", false},
    {"CharactersAfterWon", kCiti, u"씨티카드 홍길동님 승인내역 03/02 13:05 교보문고 23,000원(일시불)", false},
    {"WrongMarker", kCiti, u"시티카드 홍길동님 승인내역 03/02 13:05 교보문고 23,000원", false},
};

INSTANTIATE_TEST_SUITE_P(CitiCard, ParseCaseTest, testing::ValuesIn(kCitiCases), parseCaseName);

} // namespace
