#include "ParserCases.h"

#include "parser/CardSmsParser.h"
#include "platform/FixedText.h"

namespace {

constexpr std::u16string_view kBc = u"15884000";
constexpr std::u16string_view kBc2 = u"15884500";

const ParseCase kBcCases[] = {
    // Layout A: the amount is glued to word 0 after its "]".
    {"CancellationLayoutA", kBc, u"[승인취소]1,000원 하나BC(1*2*)홍길동님 03/02 13:05 이마트", true, 14, 1, -1000, u"이마트"},
    {"LayoutACardWordEndsInParen", kBc2, u"[기업BC]2,500원 기업BC(1*2*) 홍길동님 03/02 13:05 CU", true, 16, 0, 2500, u"CU"},
    {"LayoutACardWordPlain", kBc, u"[승인]3,000원 기업BC체크 03/02 파리바게뜨", true, 16, 0, 3000, u"파리바게뜨"},
    {"LayoutAWithoutClosingBracket", kBc, u"[3,000원 하나BC 03/02 던킨", true, 14, 0, 0, u"던킨"},
    // Layout B: word 0 ends in "]" and word 1 is the amount, "원" or not.
    {"CheckCardLayoutB", kBc, u"[체크승인] 5,000원 농협BC(1*2*) 홍길동님 03/02 13:05 GS25", true, 7, 0, 5000, u"GS25"},
    {"SameWithoutCheckIsPlainRow", kBc, u"[BC승인] 5,000원 농협BC(1*2*) 홍길동님 03/02 13:05 GS25", true, 12, 0, 5000, u"GS25"},
    {"LayoutBAmountWithoutWon", kBc, u"[BC승인] 5000 우리BC 홍길동 스타벅스", true, 6, 0, 5000, u"스타벅스"},
    {"LayoutBCardWordEndsInNim", kBc, u"[우리BC] 7,000원 신한BC홍길동님 03/02 13:05 올리브영", true, 10, 0, 7000, u"올리브영"},
    {"CheckCardNeverACancellation", kBc, u"[체크취소] 1,000원 우리BC 03/02 이마트", true, 13, 0, 1000, u"이마트"},
    {"ShinhanCheck", kBc, u"[체크] 4,000원 신한BC 03/02 교보문고", true, 11, 0, 4000, u"교보문고"},
    {"HanaCheck", kBc, u"[체크] 4,000원 하나BC 03/02 교보문고", true, 15, 0, 4000, u"교보문고"},
    {"LargestCancellation", kBc, u"[승인취소] 2,147,483,647원 하나BC 03/02 이마트", true, 14, 1, -2147483647, u"이마트"},
    // Layout C: no amount in the message.
    {"LayoutCAmountZero", kBc, u"[하나BC체크 승인 하나BC(1*2*) 홍길동님 03/02 13:05 이마트", true, 14, 0, 0, u"이마트"},
    {"LayoutCCancellation", kBc, u"[승인취소 안내 하나BC 홍길동 이마트", true, 14, 1, 0, u"이마트"},

    {"UnknownBank", kBc, u"[체크승인] 5,000원 국민BC(1*2*) 홍길동님 03/02 13:05 GS25", false},
    {"CardWordTooShort", kBc, u"[체크승인] 5,000원 BC 홍길동님 03/02 13:05 GS25", false},
    {"BlankBeforeBracket", kBc, u" [체크승인] 5,000원 농협BC(1*2*) 홍길동님 03/02 13:05 GS25", false},
    {"AmountTooLarge", kBc, u"[체크승인] 3,000,000,000원 농협BC 03/02 GS25", false},
    {"CancellationWithoutPositiveCounterpart", kBc, u"[승인취소]-2,147,483,648원 하나BC 03/02 이마트", false},
    // A check-approval text from a BC number is judged by the BC rules, and NH is not a BC bank.
    {"CheckApprovalTextFromBcNumber", kBc, u"[체크승인] 7,500원 NH(1*2*) 홍길동님 03/02 파리바게뜨", false},
};

INSTANTIATE_TEST_SUITE_P(BcCard, ParseCaseTest, testing::ValuesIn(kBcCases), parseCaseName);

// The import of past messages reuses one record for all of them. A cancellation or an amountless
// message must not keep the card type or amount of the message before it.
TEST(BcCardReusedRecord, NothingOfTheEarlierExpenseCarriesOver)
{
    const CardSmsParser parser;
    ExpenseRecord record{};
    StoredMessage kb{};
    copyText(kb.sender, u"15881788");
    copyText(kb.body, u"[KB카드]홍길동님 03/02 13:05 스타벅스 5,000원 사용");
    ASSERT_EQ(parser.parseMessage(ReceivedMessage(kb), record), 1);
    ASSERT_EQ(record.cardType, 4);

    StoredMessage cancellation{};
    copyText(cancellation.sender, kBc);
    copyText(cancellation.body, u"[승인취소 안내 우리BC 홍길동 이마트");
    ASSERT_EQ(parser.parseMessage(ReceivedMessage(cancellation), record), 1);
    EXPECT_EQ(record.cardType, 6);
    EXPECT_EQ(record.expenseType, 1);
    EXPECT_EQ(record.amount, 0);
    EXPECT_EQ(textOf(record.storeName), u"이마트");
}

} // namespace
