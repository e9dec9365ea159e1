// The instalment months and the foreign amount read from the card texts of today's and the 2010
// layouts. People's names masked.

#include "cards/ExpenseTerms.h"
#include "platform/TextConvert.h"

#include <gtest/gtest.h>

namespace {

struct TermsCase {
    const char* layout;
    const char16_t* text;
    int months;
    const char16_t* currency; // empty: won
    const char16_t* amount;
};

class ExpenseTermsCases : public testing::TestWithParam<TermsCase> {};

TEST_P(ExpenseTermsCases, ReadsMonthsAndForeignAmount)
{
    const TermsCase& c = GetParam();
    const ExpenseTerms terms = readExpenseTerms(c.text);
    EXPECT_EQ(terms.instalmentMonths, c.months);
    if (std::u16string_view(c.currency).empty()) {
        EXPECT_FALSE(terms.foreign.has_value());
    } else {
        ASSERT_TRUE(terms.foreign.has_value());
        EXPECT_EQ(toUtf8(terms.foreign->currency), toUtf8(c.currency));
        EXPECT_EQ(toUtf8(terms.foreign->amount), toUtf8(c.amount));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ExpenseTermsCases, testing::Values(
    TermsCase {"KbLinesMonths", u"[Web발신]\nKB국민카드1234승인\n홍*동님\n120,000원 05개월\n10/10 10:24\n샘플몰(페이)\n누적500,000원", 5, u"", u""},
    TermsCase {"SamsungLines", u"[Web발신]\n삼성1234승인 홍*동\n89,000원 03개월\n10/01 19:05 쿠팡\n누적845,000원", 3, u"", u""},
    TermsCase {"HyundaiOneLine", u"[Web발신]\n현대카드 승인\n홍*동님 7,900원 3개월\n08/13 09:30\n쿠팡", 3, u"", u""},
    TermsCase {"Bracketed", u"신한카드(1234)승인 홍*동 300,000원(03개월) 10/03 14:22 하이마트", 3, u"", u""},
    TermsCase {"WordsFirst", u"[Web발신]\nNH카드 승인 홍*동 할부 6개월 600,000원 10/02 20:15 가전몰", 6, u"", u""},
    TermsCase {"InterestFree", u"[Web발신]\n하나카드 승인 홍*동 150,000원 3개월 무이자 10/02 20:15 쿠팡", 3, u"", u""},
    TermsCase {"BcKindFirst", u"[Web발신]\n[10개월.승인]\n150,100원\n우리BC(3*8*)강*권님\n04/23 23:33\n(주)인터파크INT", 10, u"", u""},
    TermsCase {"Kb2010", u"[KB카드]\n강*권님\n05월09일22:45\n(주)인터파크INT\n53,200원\n할부:12개월", 12, u"", u""},
    TermsCase {"LotteCancel2010", u"롯데카드 홍*동님 65,550원 할부(11)취소 05/09 23:02 (주)인터파크", 11, u"", u""},
    TermsCase {"LumpSum", u"[Web발신]\n신한카드(1234)승인 홍*동 12,000원(일시불)10/03 14:22 스타벅스", 1, u"", u""},
    TermsCase {"OneMonthIsNoInstalment", u"신한카드 승인 홍*동 12,000원 1개월 스타벅스", 1, u"", u""},
    TermsCase {"KbOverseas", u"[Web발신]\nKB국민카드1*2*해외승인\n홍*동님\nUSD 25.99\n09/30 23:10\nNETFLIX.COM", 1, u"USD", u"25.99"},
    TermsCase {"ShinhanYen", u"[Web발신]\n신한카드 해외승인 홍*동 JPY 1,200 11/06 10:00", 1, u"JPY", u"1200"},
    TermsCase {"CurrencyAfter", u"신한카드(1234)승인 홍*동 12.50USD(US) 10/03 14:22 STARBUCKS COFFEE", 1, u"USD", u"12.50"},
    TermsCase {"GluedUsd", u"하나7*1*해외승인 함*영 USD89.53 07/06 14:56 ANTHROPIC", 1, u"USD", u"89.53"},
    TermsCase {"RoubleAfter", u"[Web발신]\n신한카드(1234)해외승인 홍*동 1,234.00 RUB 11/05 03:12 YANDEX.TAXI", 1, u"RUB", u"1234.00"},
    TermsCase {"WonIsNotForeign", u"[Web발신]\n현대 네이버 해외승인\n김*수\n10/10 20:46\nKRW 29,000.00\nEXAMPLE*SUBSCRIPTION", 1, u"", u""},
    TermsCase {"ShopNamedLikeACode", u"신한카드 승인 홍*동 5,000원 USDT거래소", 1, u"", u""}),
    [](const auto& info) { return std::string(info.param.layout); });

TEST(ExpenseTermsTest, TheListShowsTheAmountWithGroupMarks)
{
    EXPECT_EQ(toUtf8(foreignAmountText({u"JPY", u"1200"})), "JPY 1,200");
    EXPECT_EQ(toUtf8(foreignAmountText({u"USD", u"1234567.50"})), "USD 1,234,567.50");
    EXPECT_EQ(plainForeignNumber(u"1,200"), u"1200");
    EXPECT_EQ(plainForeignNumber(u"12.5.0"), std::nullopt);
    EXPECT_EQ(plainForeignNumber(u"0"), std::nullopt);
}

} // namespace
