// Layouts taught from one example. Each row of the first table is a real layout that the built-in
// rules miss (the texts come from other projects' public test data and issue threads, names
// masked); the layout is taught from the row's first text and must take the row's other texts, with
// their own amounts, shops, dates and names, and none of the other rows' texts nor the notices.

#include "parser/CardSmsParser.h"
#include "parser/current/MessageFormats.h"
#include "parser/taught/LayoutTeaching.h"
#include "parser/taught/SenderFamilyKey.h"
#include "parser/taught/TaughtLayouts.h"
#include "platform/FixedText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LayoutText {
    std::u16string_view text;
    std::int32_t amount; // won; 0 for a foreign amount
    std::u16string_view shop;
};

struct LayoutRow {
    const char* name; // the issuer and layout
    std::u16string_view sender;
    std::u16string_view amountMark; // marked in the first text
    std::u16string_view shopMark;
    bool cancellation;
    std::vector<LayoutText> texts; // the first is the example
    // The built-in rules now read the row's texts too (the internet banks' check cards): a layout the
    // user taught for them still comes first.
    bool builtInTakes = false;
};

constexpr std::int32_t kUserCard = 1000;

const std::vector<LayoutRow>& layoutRows()
{
    static const std::vector<LayoutRow> rows = {
        {"MgCheckLines", u"1599-9000", u"2,500원", u"씨유(CU)삼성백암점", false,
         {{u"[Web발신]\nMG카드(4775)체크승인\n김*겸님\n2,500원\n08/03 18:00\n씨유(CU)삼성백암점\n통장잔액426,905원", 2500, u"씨유(CU)삼성백암점"},
          {u"[Web발신]\nMG카드(4775)체크승인\n김*겸님\n7,700원\n08/03 16:40\n네이버페이\n통장잔액425,605원", 7700, u"네이버페이"},
          {u"[Web발신]\nMG카드(1209)체크승인\n박*영님\n135,000원\n12/24 09:05\n홈플러스 잠실점\n통장잔액1,205원", 135000, u"홈플러스 잠실점"}}},
        {"MgCheckCancellationDotted", u"1599-9000", u"3,800원", u"네이버페이", true,
         {{u"[Web발신]\n[승인취소]\nMG체크카드(4775).김*겸님.\n3,800원.\n08/03.취소완료.\n네이버페이", 3800, u"네이버페이"},
          {u"[Web발신]\n[승인취소]\nMG체크카드(3321).이*민님.\n12,000원.\n11/30.취소완료.\n쿠팡(쿠페이)", 12000, u"쿠팡(쿠페이)"}}},
        {"MgCheckOneLine", u"15999000", u"29,000원", u"네이버페이", false,
         {{u"MG체크카드(1*6*) 29,000원 승인 10/27 19:10 네이버페이", 29000, u"네이버페이"},
          {u"MG체크카드(8*0*) 13,000원 승인 07/22 12:13 (MG라이프) 주식", 13000, u"(MG라이프) 주식"}}},
        {"TossBankCheck", u"1661-7654", u"3,000원", u"인터넷쇼핑몰(1)_TOSS", false,
         {{u"3,000원 결제 | 인터넷쇼핑몰(1)_TOSS\n잔액 114원(토스뱅크 체크카드)", 3000, u"인터넷쇼핑몰(1)_TOSS"},
          {u"15,030원 결제 | 교보문고 광화문점\n잔액 52,300원(토스뱅크 체크카드)", 15030, u"교보문고 광화문점"}},
         true},
        {"KakaoBankCheck", u"1599-3333", u"12,000원", u"스타벅스 강남점", false,
         {{u"카카오뱅크 체크카드(1234) 승인\n홍*동님\n12,000원 일시불\n09/28 14:23\n스타벅스 강남점\n잔액 123,456원", 12000, u"스타벅스 강남점"},
          {u"카카오뱅크 체크카드(5678) 승인\n김*수님\n4,500원 일시불\n10/02 08:11\nGS25 선릉역점\n잔액 9,870원", 4500, u"GS25 선릉역점"}},
         true},
        {"KbBankCheckWithdrawal", u"1644-9999", u"2,400", u"365PLUS정자", false,
         {{u"[Web발신]\n[KB]05/08 21:44\n078501**554\n365PLUS정자\n체크카드출금\n2,400", 2400, u"365PLUS정자"},
          {u"[Web발신]\n[KB]06/11 08:02\n078501**554\n파리바게뜨역삼\n체크카드출금\n12,500", 12500, u"파리바게뜨역삼"}}},
        {"AwalletOverseasUsd", u"1544-8844", u"USD 12.34", u"FACEBK", false,
         {{u"에이월렛카드 해외승인 USD 12.34 09/10 16:05 FACEBK", 0, u"FACEBK"},
          {u"에이월렛카드 해외승인 USD 105.00 10/01 23:40 AMAZON.COM", 0, u"AMAZON.COM"}}},
        {"AwalletOverseasInWon", u"1544-8844", u"KRW 5,292", u"FACEBK *V7", false,
         {{u"[Web발신]\n에이월렛카드(3757)해외승인 송*섭 KRW 5,292 (IE)09/10 16:05 FACEBK *V7 누적1,455,351원", 5292, u"FACEBK *V7"},
          {u"[Web발신]\n에이월렛카드(3757)해외승인 김*진 KRW 12,800 (IE)10/11 02:15 NETFLIX.COM 누적1,468,151원", 12800, u"NETFLIX.COM"}}},
    };
    return rows;
}

// Notices and refusals of these senders and of the issuers: no layout may take them.
constexpr SenderText kNotices[] = {
    {u"1661-7654", u"5,000원 결제 | (광고)할인쿠폰 받기\n잔액 114원(토스뱅크 체크카드)"},
    {u"1661-7654", u"5,000원 결제 | 잔액부족\n잔액 114원(토스뱅크 체크카드)"},
    {u"1599-9000", u"[Web발신]\nMG카드(4775)체크승인거절\n김*겸님\n2,500원\n08/03 18:00\n잔액부족\n통장잔액426,905원"},
    {u"15447000", u"[Web발신]\n[신한카드] 결제대금 인출 안내\n- 홍*동님 결제대금(1234)\n- 120,000원 중 100,000원\n  04/24일 인출 되었습니다."},
    {u"15888900", u"[Web발신]\n[삼성카드]7166 10/02 09:25 네이버페이 10,900원 승인거절 이용정지카드"},
};

StoredMessage messageOf(std::u16string_view sender, std::u16string_view body)
{
    StoredMessage message{};
    copyText(message.sender, sender);
    copyText(message.body, body);
    return message;
}

TaughtLayout taughtFrom(const LayoutRow& row)
{
    LayoutExample example;
    example.sender = row.sender;
    example.text = row.texts.front().text;
    example.amountText = row.amountMark;
    example.shopText = row.shopMark;
    example.cardType = kUserCard;
    example.cancellation = row.cancellation;
    TaughtLayout layout;
    EXPECT_EQ(teachLayout(u"layout", example, layout), TeachProblem::None)
        << row.name << ": " << testing::PrintToString(std::u16string(teachProblemText(teachLayout(u"layout", example, layout))));
    layout.name = std::u16string(row.name, row.name + std::char_traits<char>::length(row.name));
    return layout;
}

class TaughtLayoutRow : public testing::TestWithParam<std::size_t> {};

TEST_P(TaughtLayoutRow, TakesItsOwnLayoutOnlyAndNeverANotice)
{
    const LayoutRow& row = layoutRows()[GetParam()];
    // The built-in rules miss every text of the row, with today's formats too, unless the row says
    // they read it.
    CardSmsParser parser;
    for (const LayoutText& text : row.texts) {
        ExpenseRecord record{};
        ASSERT_EQ(parseWithFormats(parser, ReceivedMessage(messageOf(row.sender, text.text)), record, MessageFormats::Current),
                  row.builtInTakes ? 1 : 0)
            << row.name << (row.builtInTakes ? " is not recognised by the built-in rules" : " is recognised without a taught layout");
    }

    TaughtLayouts layouts;
    layouts.add(taughtFrom(row));
    for (const LayoutText& text : row.texts) {
        ExpenseRecord record{};
        ParseOutcome outcome;
        ASSERT_EQ(parseWithFormats(parser, ReceivedMessage(messageOf(row.sender, text.text)), record, MessageFormats::Classic, &outcome,
                                   &layouts),
                  1)
            << row.name;
        EXPECT_EQ(outcome.acceptedBy, AcceptedBy::Taught);
        EXPECT_EQ(outcome.layoutName, std::u16string(row.name, row.name + std::char_traits<char>::length(row.name)));
        EXPECT_EQ(record.cardType, kUserCard);
        EXPECT_EQ(record.expenseType, row.cancellation ? kExpenseCancellation : kExpenseApproval);
        EXPECT_EQ(record.amount, row.cancellation ? -text.amount : text.amount);
        EXPECT_EQ(textOf(record.storeName), text.shop);
        EXPECT_EQ(textOf(record.message), text.text);
    }

    for (const LayoutRow& other : layoutRows()) {
        if (&other == &row)
            continue;
        for (const LayoutText& text : other.texts) {
            TaughtPayment payment;
            // Under the row's own sender, so that only the pieces decide.
            EXPECT_EQ(layouts.find(row.sender, text.text, payment), nullptr) << row.name << " takes " << other.name;
        }
    }
    for (const SenderText& notice : kNotices) {
        TaughtPayment payment;
        EXPECT_EQ(layouts.find(row.sender, notice.text, payment), nullptr) << row.name << " takes a notice";
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, TaughtLayoutRow, testing::Range<std::size_t>(0, layoutRows().size()),
                         [](const testing::TestParamInfo<std::size_t>& info) { return layoutRows()[info.param].name; });

// A layout taught from one text reads the other texts of its layout whatever name and account
// nickname they carry; a cancellation word makes a text a cancellation and a refusal is never taken,
// whatever the example was. The layout is the one of the report ("홍*동님의 여행통장 카드").
TEST(TaughtLayouts, NamesNicknamesCancellationsAndRefusals)
{
    const LayoutRow row{"MgCheckNickname", u"1599-9000", u"2,500원", u"씨유(CU)삼성백암점", false,
                        {{u"[Web발신]\nMG체크카드(4775) 홍*동님의 여행통장 카드\n2,500원 승인\n씨유(CU)삼성백암점", 2500,
                          u"씨유(CU)삼성백암점"}}};
    TaughtLayouts layouts;
    layouts.add(taughtFrom(row));
    const struct {
        const char* name;
        std::u16string_view text;
        bool taken;
        std::int32_t amount; // negative for a cancellation
        std::u16string_view shop;
    } cases[] = {
        {"another name and nickname", u"[Web발신]\nMG체크카드(1209) 김*수님의 생활비 카드\n4,500원 승인\n이디야 강남점", true, 4500, u"이디야 강남점"},
        {"a cancellation word after the shop", u"[Web발신]\nMG체크카드(4775) 홍*동님의 여행통장 카드\n2,500원 승인\n씨유(CU)삼성백암점 취소", true, -2500, u"씨유(CU)삼성백암점"},
        {"an approval cancelled", u"[Web발신]\nMG체크카드(4775) 홍*동님의 여행통장 카드\n2,500원 승인취소\n씨유(CU)삼성백암점", false, 0, u""},
        {"a refusal", u"[Web발신]\nMG체크카드(4775) 홍*동님의 여행통장 카드\n2,500원 승인 거절\n씨유(CU)삼성백암점", false, 0, u""},
    };
    for (const auto& given : cases) {
        ExpenseRecord record{};
        ParseOutcome outcome;
        const std::int32_t result = parseWithFormats(CardSmsParser(), ReceivedMessage(messageOf(row.sender, given.text)), record,
                                                     MessageFormats::Classic, &outcome, &layouts);
        ASSERT_EQ(result, given.taken ? 1 : 0) << given.name;
        if (!given.taken)
            continue;
        EXPECT_EQ(record.amount, given.amount) << given.name;
        EXPECT_EQ(record.expenseType, given.amount < 0 ? kExpenseCancellation : kExpenseApproval) << given.name;
        EXPECT_EQ(textOf(record.storeName), given.shop) << given.name;
    }
}

TEST(TaughtLayouts, ReadTheTextsOfTheirSenderFamilyOnly)
{
    TaughtLayouts layouts;
    layouts.add(taughtFrom(layoutRows()[4])); // KakaoBankCheck, 1599-3333
    const std::u16string_view text = layoutRows()[4].texts[1].text;
    TaughtPayment payment;
    EXPECT_NE(layouts.find(u"15993333", text, payment), nullptr);
    EXPECT_NE(layouts.find(u"+82 1599 3333", text, payment), nullptr);
    EXPECT_EQ(layouts.find(u"15993334", text, payment), nullptr);
    EXPECT_EQ(layouts.find(u"", text, payment), nullptr);
}

TEST(TaughtLayouts, AKnownIssuersLayoutTakesEveryNumberOfItsFamily)
{
    EXPECT_EQ(senderFamilyKey(u"15881688"), senderFamilyKey(u"1588-1788"));
    EXPECT_NE(senderFamilyKey(u"15881688"), senderFamilyKey(u"15447200"));
    EXPECT_EQ(senderFamilyKey(u"+82 10-1234-5678"), senderFamilyKey(u"010-1234-5678"));
}

TEST(TaughtLayouts, TheDataKeepsTheLayoutAndRefusesWhatItCannotRead)
{
    const TaughtLayout layout = taughtFrom(layoutRows()[6]); // AwalletOverseasUsd: a foreign amount
    TaughtLayout read;
    ASSERT_TRUE(layoutFromData(layoutData(layout), read));
    EXPECT_EQ(layoutPattern(read), layoutPattern(layout));
    EXPECT_TRUE(read.foreignAmount);
    EXPECT_EQ(layoutPattern(layout), u"에이월렛카드 해외승인 USD {금액} {날짜} {시각} {가맹점}");

    for (const std::u16string_view bad : {std::u16string_view(u"not json"), std::u16string_view(u"{\"version\":2,\"pieces\":[]}"),
                                          std::u16string_view(u"{\"version\":1,\"pieces\":[[\"fixed\",\"승인\"],[\"shop\"]]}"),
                                          std::u16string_view(u"{\"version\":1,\"pieces\":[[\"amount\"],[\"shop\"],[\"wildcard\"]]}")}) {
        TaughtLayout refused;
        EXPECT_FALSE(layoutFromData(bad, refused)) << testing::PrintToString(std::u16string(bad));
    }
}

TEST(TaughtLayouts, WhichUnrecognisedTextsALayoutWouldTake)
{
    const LayoutRow& row = layoutRows()[0]; // MgCheckLines
    const TaughtLayout layout = taughtFrom(row);
    const SenderText texts[] = {
        {u"15999000", row.texts[1].text},            // taken
        {u"15999001", row.texts[1].text},            // another sender
        {u"15999000", layoutRows()[1].texts[0].text}, // the same sender's cancellation layout
        {u"1599-9000", row.texts[2].text},           // taken
        {u"15999000", kNotices[2].text},             // a refusal
    };
    EXPECT_EQ(textsTakenBy(layout, texts), (std::vector<std::size_t>{0, 3}));
}

// Examples that give no safe layout: each is refused with its own reason, and no layout is made.
struct BadExample {
    const char* name;
    std::u16string_view sender;
    std::u16string_view text;
    std::u16string_view amount;
    std::u16string_view shop;
    TeachProblem problem;
    std::u16string_view layoutName = u"형식";
};

constexpr std::u16string_view kKakao = u"카카오뱅크 체크카드(1234) 승인\n홍*동님\n12,000원 일시불\n09/28 14:23\n스타벅스 강남점\n잔액 123,456원";

const BadExample kBadExamples[] = {
    {"AmountIsAWord", u"15993333", kKakao, u"스타벅스", u"스타벅스 강남점", TeachProblem::AmountNotAmount},
    {"AmountHoldsTwoNumbers", u"15993333", kKakao, u"12,000원 일시불 09/28", u"스타벅스 강남점", TeachProblem::AmountNotAmount},
    {"AmountNotInText", u"15993333", kKakao, u"13,000원", u"스타벅스 강남점", TeachProblem::AmountNotInText},
    {"AmountTooLarge", u"15993333", u"카카오뱅크 체크카드(1234) 승인 99,999,999,999원 스타벅스", u"99,999,999,999원", u"스타벅스",
     TeachProblem::AmountTooLarge},
    {"ShopNotInText", u"15993333", kKakao, u"12,000원", u"이마트", TeachProblem::ShopNotInText},
    {"ShopOnlyInsideTheAmount", u"15993333", kKakao, u"12,000원", u"12,000", TeachProblem::ShopNotInText},
    {"ShopAcrossLines", u"15993333", kKakao, u"12,000원", u"스타벅스 강남점\n잔액", TeachProblem::ShopAcrossLines},
    {"NoShop", u"15993333", kKakao, u"12,000원", u"  ", TeachProblem::ShopEmpty},
    {"NoName", u"15993333", kKakao, u"12,000원", u"스타벅스 강남점", TeachProblem::NoName, u" "},
    {"NoSender", u" ", kKakao, u"12,000원", u"스타벅스 강남점", TeachProblem::NoSender},
    {"ARefusal", u"15888900", u"[Web발신]\n[삼성카드]7166 10/02 09:25 네이버페이 10,900원 승인거절 이용정지카드", u"10,900원",
     u"네이버페이", TeachProblem::NoticeOrRefusal},
    {"NoFixedWords", u"15993333", u"12,000원 스타벅스", u"12,000원", u"스타벅스", TeachProblem::TooGeneral},
    // The shop in front would be the advertising mark of the issuer's own notice.
    {"TakesTheIssuersAdvertising", u"15881688", u"스타벅스[KB국민카드] 11/30 23:59까지 5,000원 할인 쿠폰 사용하세요", u"5,000원",
     u"스타벅스", TeachProblem::TakesNotices},
    // A BC text's layout taught from another number would read BC's own texts.
    {"CopiesAnIssuersLayout", u"15990000", u"BC(5678)승인 김*수 8,000원 일시불 12/01 10:00 스타벅스", u"8,000원", u"스타벅스",
     TeachProblem::TakesOtherSenders},
};

class BadExampleTest : public testing::TestWithParam<BadExample> {};

TEST_P(BadExampleTest, IsRefusedWithItsReason)
{
    const BadExample& row = GetParam();
    LayoutExample example;
    example.sender = row.sender;
    example.text = row.text;
    example.amountText = row.amount;
    example.shopText = row.shop;
    TaughtLayout layout;
    layout.name = u"untouched";
    EXPECT_EQ(teachLayout(row.layoutName, example, layout), row.problem);
    EXPECT_EQ(layout.name, u"untouched");
    EXPECT_FALSE(teachProblemText(row.problem).empty());
}

INSTANTIATE_TEST_SUITE_P(Examples, BadExampleTest, testing::ValuesIn(kBadExamples),
                         [](const testing::TestParamInfo<BadExample>& info) { return info.param.name; });

} // namespace
