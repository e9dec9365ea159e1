// The categoriser: real shop names through the shipped brand table, and the order in which the
// user's rules, the shop's memory, the brand table and 미분류 answer.

#include "categories/Categoriser.h"
#include "categories/CategoryNames.h"
#include "platform/TextConvert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

BrandTable shippedBrands()
{
    auto load = loadBrandTable(brandTablePath());
    if (!load.table)
        ADD_FAILURE() << "the brand table beside the programs does not load";
    return load.table ? *std::move(load.table) : BrandTable({});
}

Categoriser categoriserOf(std::vector<UserRule> rules, std::vector<ShopMemoryEntry> memory)
{
    std::string error;
    auto categoriser = Categoriser::make(std::move(rules), std::move(memory), shippedBrands(), &error);
    if (!categoriser)
        ADD_FAILURE() << error;
    return categoriser ? *std::move(categoriser) : *Categoriser::make({}, {}, BrandTable({}), nullptr);
}

// Shop names as the recognizer's tests read them out of real card texts (the row name begins with
// the recognizer's row: issuer and layout), and three real shop names marked RealShopName that
// test a word boundary; the expected category is the one a person reading the statement gives.
struct ShopCase {
    const char* name;
    std::u16string_view shop;
    std::u16string_view category;
    CategoryStage stage;
};

void PrintTo(const ShopCase& row, std::ostream* out)
{
    *out << row.name;
}

class ShippedBrandsTest : public testing::TestWithParam<ShopCase> { };

TEST_P(ShippedBrandsTest, GiveTheExpectedCategory)
{
    const auto& row = GetParam();
    const auto answer = categoriserOf({}, {}).categorise({row.shop, 4, 10000});
    EXPECT_EQ(toUtf8(answer.category), toUtf8(row.category)) << "matched " << toUtf8(answer.matched);
    EXPECT_EQ(answer.stage, row.stage);
}

constexpr auto kBrand = CategoryStage::BrandTable;
constexpr auto kNone = CategoryStage::None;

const ShopCase kShops[] = {
    {"KbLinesStarbucks", u"스타벅스", u"카페·간식", kBrand},
    {"KbOneLineStarbucksGluedBranch", u"스타벅스강남", u"카페·간식", kBrand},
    {"ShinhanOverseasStarbucksLatin", u"STARBUCKS COFFEE", u"카페·간식", kBrand},
    {"ShinhanCancellationStarbucksKorea", u"스타벅스코리아", u"카페·간식", kBrand},
    {"ShinhanCheckTwosome", u"투썸플레이스", u"카페·간식", kBrand},
    {"WooriCheckBalanceMegaCoffee", u"메가MGC커피", u"카페·간식", kBrand},
    {"NhLocalCurrencyLineTheVenti", u"더벤티 영천시", u"카페·간식", kBrand},
    {"HanaApprovalWordLastEdiyaPlace", u"이디야 강남", u"카페·간식", kBrand},
    {"BcLayoutAWithoutClosingBracketDunkin", u"던킨", u"카페·간식", kBrand},
    {"BcLayoutACardWordPlainParisBaguette", u"파리바게뜨", u"카페·간식", kBrand},
    {"KbLinesGs25BranchSpaced", u"GS25 역삼점", u"편의점·마트", kBrand},
    {"LotteShopNameBeginsWithIssuerGs25Glued", u"GS25제주점", u"편의점·마트", kBrand},
    {"BcLayoutACardWordEndsInParenCu", u"CU", u"편의점·마트", kBrand},
    {"NhCheckBalanceSevenElevenBranch", u"세븐일레븐 별나라점", u"편의점·마트", kBrand},
    {"KbHyphenatedNumberEmartBranch", u"이마트 성수점", u"편의점·마트", kBrand},
    {"KbCheckEmartTraders", u"이마트트레이더스", u"편의점·마트", kBrand},
    {"LotteLumpSumLotteMart", u"롯데마트", u"편의점·마트", kBrand},
    {"SmallIssuerApprovalHomeplus", u"홈플러스", u"편의점·마트", kBrand},
    {"ShinhanAmountEndsInParenHimartNotEmart", u"하이마트", u"쇼핑", kBrand},
    {"LotteInstalmentsDepartmentStore", u"롯데백화점", u"쇼핑", kBrand},
    {"JbCardKindGluedLotteShoppingCompany", u"롯데쇼핑주식회사", u"쇼핑", kBrand},
    {"BcLayoutBCardWordEndsInNimOliveYoung", u"올리브영", u"쇼핑", kBrand},
    {"HanaPointsAfterShopBaemin", u"배달의민족", u"배달", kBrand},
    {"RealShopNameCoupangEatsNotCoupang", u"쿠팡이츠", u"배달", kBrand},
    {"KbPartialCancellationCoupang", u"쿠팡(쿠페이)-쿠", u"온라인쇼핑", kBrand},
    {"Kb2010InterparkCompanyMark", u"(주)인터파크INT", u"온라인쇼핑", kBrand},
    {"Shinhan2010InterparkFullWidthMark", u"（주）인터파크", u"온라인쇼핑", kBrand},
    {"Hyundai2010DashFullWidthShopHomeShopping", u"(주)현대홈쇼핑KMPI(일", u"온라인쇼핑", kBrand},
    {"ShinhanOverseasAmazon", u"AMAZON.COM", u"온라인쇼핑", kBrand},
    {"CitiFullWidthStarTotalPersonalTaxi", u"개인택시한국스마트카", u"교통", kBrand},
    {"WebMarkUpperCaseKakaoTTaxi", u"카카오T택시", u"교통", kBrand},
    {"HanaMaskedNumberGluedKakaoTaxiTill", u"카카오_택시_0", u"교통", kBrand},
    {"SamsungBonusClubSkStation", u"SK주유소", u"주유·차량", kBrand},
    {"SamsungBonusClubGsCaltex", u"GS칼텍스", u"주유·차량", kBrand},
    {"CitiOneLineTotalBeforeShopLocalStation", u"금천주유소", u"주유·차량", kBrand},
    {"SamsungOneLineStarTotalOilCompany", u"(주)동원석유주유", u"주유·차량", kBrand},
    {"KbManyCommasAndBlanksHyundaiMotor", u"현대자동차", u"주유·차량", kBrand},
    {"HyundaiBracketClosedRightAfterNameKyochon", u"교촌치킨", u"식비", kBrand},
    {"LotteTotalBeforeAmountMomsTouch", u"맘스터치", u"식비", kBrand},
    {"WooriAmountOnApprovalLineGimbapHeaven", u"김밥천국", u"식비", kBrand},
    {"LotteCancellationPharmacy", u"약국", u"의료·건강", kBrand},
    {"RealShopNameUniversityHospitalNotUniversity", u"서울대학교병원", u"의료·건강", kBrand},
    {"BcShinhanCheckKyobo", u"교보문고", u"문화·여가", kBrand},
    {"LotteShopFirstMyRealTrip", u"(주)마이리얼트립", u"여행·숙박", kBrand},
    {"KookminBcOneLineOlleh", u"olleh-139770", u"통신", kBrand},
    {"KbOverseasNetflix", u"NETFLIX.COM", u"구독", kBrand},
    {"BcCardOneLineNetflixKorean", u"넷플릭스", u"구독", kBrand},
    {"HanaOverseasGluedUsdAnthropic", u"ANTHROPIC", u"구독", kBrand},
    // shops of the internet banks' and pay apps' texts, as the texts spell them
    {"TossPayItsBanksCardGoogleCompanyName", u"구글페이먼트코리아 유한회사", u"구독", kBrand},
    {"TossPayAnotherIssuerBbqKoreanSpelling", u"비비큐 강동밀레니얼점", u"식비", kBrand},
    {"TossBankCashbackSevenEleven", u"세븐일레븐 강동열린점", u"편의점·마트", kBrand},
    {"TossBankCancellationKakaoTaxiPreAuthorisation", u"카카오T택시_가승인", u"교통", kBrand},
    {"HeldOutBcBaroMusinsaPayments", u"무신사페이먼츠", u"온라인쇼핑", kBrand},
    {"CuKoreanSpellingWithLatinBranch", u"씨유(CU)삼성백암점", u"편의점·마트", kBrand},
    {"LotteCancellationGatewayAlone", u"토스페이먼츠 주식회사", kUncategorised, kNone},
    // edge cases written for the two exceptions to the longest word: a gateway's prefix, and a
    // shop inside a brand's store
    {"GatewayPrefixYieldsToTheShopAfterIt", u"토스페이먼츠_교보문고", u"문화·여가", kBrand},
    {"BrandAtTheStartYieldsToTheShopInsideIt", u"이마트 성수점 약국", u"의료·건강", kBrand},
    {"RealShopNameCuckooIsNotCu", u"CUCKOO", kUncategorised, kNone},
    {"ShinhanCheckRestaurantName", u"동상이몽", kUncategorised, kNone},
    {"LotteOneLineMeatRestaurant", u"고기굽는집", kUncategorised, kNone},
    {"NonghyupBcKindFirstAirportMall", u"(주)테크노에어포트몰", kUncategorised, kNone},
    {"NhCheckCompanyShopCommunications", u"(주)이니셜커뮤니케이션즈", kUncategorised, kNone},
    {"ShinhanOverseasJpyWithoutShop", u"", kUncategorised, kNone},
};

INSTANTIATE_TEST_SUITE_P(RealShops, ShippedBrandsTest, testing::ValuesIn(kShops),
    [](const auto& info) { return std::string(info.param.name); });

// One set of rules and memory; each row is an expense and the stage that must answer it.
struct PrecedenceCase {
    const char* name;
    std::u16string_view shop;
    int card;
    std::int64_t amount;
    std::u16string_view category;
    CategoryStage stage;
    std::int64_t ruleId;
};

void PrintTo(const PrecedenceCase& row, std::ostream* out)
{
    *out << row.name;
}

class PrecedenceTest : public testing::TestWithParam<PrecedenceCase> { };

constexpr int kKbCard = 4;
constexpr int kShinhanCard = 2;
constexpr int kCompanyCard = 7;

std::vector<UserRule> precedenceRules()
{
    return {
        {1, ShopCondition::Contains, u"스타벅스", {}, {}, u"식비"},
        {2, ShopCondition::Is, u"스타벅스 역삼", {}, {}, u"문화·여가"},
        {3, ShopCondition::Matches, u"*택시*", {}, {}, u"여행·숙박"},
        {4, ShopCondition::None, u"", kCompanyCard, {}, u"기타"},
        {5, ShopCondition::None, u"", {}, AmountRange {1'000'000, 10'000'000}, u"쇼핑"},
        {6, ShopCondition::Contains, u"이마트", kKbCard, {}, u"식비"},
    };
}

std::vector<ShopMemoryEntry> precedenceMemory()
{
    return {
        {u"GS25 역삼점", u"식비"},
        {u"(주)인터파크", u"여행·숙박"},
        {u"인터파크", u"문화·여가"},
    };
}

TEST_P(PrecedenceTest, TheFirstStageThatAnswersDecides)
{
    const auto& row = GetParam();
    const auto answer
        = categoriserOf(precedenceRules(), precedenceMemory()).categorise({row.shop, row.card, row.amount});
    EXPECT_EQ(toUtf8(answer.category), toUtf8(row.category));
    EXPECT_EQ(answer.stage, row.stage) << toUtf8(stageName(answer.stage));
    EXPECT_EQ(answer.ruleId, row.ruleId);
}

const PrecedenceCase kPrecedence[] = {
    {"ExactNameBeatsEarlierContains", u"스타벅스역삼", kShinhanCard, 5000, u"문화·여가", CategoryStage::RuleShopIs, 2},
    {"ContainsBeatsBrand", u"스타벅스강남", kShinhanCard, 5000, u"식비", CategoryStage::RuleShopContains, 1},
    {"PatternBeatsBrand", u"카카오T택시", kShinhanCard, 9000, u"여행·숙박", CategoryStage::RuleShopPattern, 3},
    {"CardRuleBeatsMemory", u"GS25 제주점", kCompanyCard, 3000, u"기타", CategoryStage::RuleCardOrAmount, 4},
    {"AmountRuleTakesACancellationBySize", u"동상이몽", kShinhanCard, -1'500'000, u"쇼핑",
        CategoryStage::RuleCardOrAmount, 5},
    {"AmountBelowTheRange", u"동상이몽", kShinhanCard, 999'999, kUncategorised, CategoryStage::None, 0},
    {"RuleWithShopAndCard", u"이마트 성수점", kKbCard, 45500, u"식비", CategoryStage::RuleShopContains, 6},
    {"RuleWithShopAndOtherCardFallsToBrand", u"이마트 성수점", kShinhanCard, 45500, u"편의점·마트",
        CategoryStage::BrandTable, 0},
    {"MemoryOfAnotherBranchBeatsBrand", u"GS25제주점", kShinhanCard, 3000, u"식비", CategoryStage::ShopMemory, 0},
    {"LastMemoryEntryOfAKeyWins", u"（주）인터파크", kShinhanCard, 53200, u"문화·여가", CategoryStage::ShopMemory, 0},
    {"OtherNameOfTheSameCompanyIsNotRemembered", u"(주)인터파크INT", kShinhanCard, 53200, u"온라인쇼핑",
        CategoryStage::BrandTable, 0},
    {"NothingAnswers", u"고기굽는집", kShinhanCard, 30000, kUncategorised, CategoryStage::None, 0},
};

INSTANTIATE_TEST_SUITE_P(Stages, PrecedenceTest, testing::ValuesIn(kPrecedence),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CategoriserTest, TheAnswerSaysWhichBrandLineDecided)
{
    const auto answer = categoriserOf({}, {}).categorise({u"쿠팡이츠", kKbCard, 18000});
    ASSERT_EQ(sourceOf(answer.stage), CategorySource::BrandTable);
    EXPECT_EQ(toUtf8(answer.matched), "쿠팡이츠");
    const auto brands = shippedBrands();
    const auto& words = brands.words();
    const auto word = std::ranges::find_if(words, [&](const BrandWord& w) { return w.line == answer.brandLine; });
    ASSERT_NE(word, words.end());
    EXPECT_EQ(toUtf8(word->word), "쿠팡이츠");
}

struct RefusedRuleCase {
    const char* name;
    UserRule rule;
    const char* expectedError;
};

void PrintTo(const RefusedRuleCase& row, std::ostream* out)
{
    *out << row.name;
}

class RefusedRuleTest : public testing::TestWithParam<RefusedRuleCase> { };

TEST_P(RefusedRuleTest, IsNamedInTheError)
{
    const auto& row = GetParam();
    std::string error;
    EXPECT_FALSE(Categoriser::make({row.rule}, {}, BrandTable({}), &error).has_value());
    EXPECT_EQ(error, row.expectedError);
}

const RefusedRuleCase kRefusedRules[] = {
    {"NoCondition", {7, ShopCondition::None, u"", {}, {}, u"식비"}, "rule 7: the rule has no condition"},
    {"ShopTextOnlySpaces", {8, ShopCondition::Contains, u"  ", {}, {}, u"식비"},
        "rule 8: the rule's shop text is empty"},
    {"SwappedRange", {9, ShopCondition::None, u"", {}, AmountRange {5000, 1000}, u"식비"},
        "rule 9: the rule's amount range ends below its start"},
    {"NoCategory", {10, ShopCondition::Is, u"스타벅스", {}, {}, u""}, "rule 10: the rule gives no category"},
};

INSTANTIATE_TEST_SUITE_P(Rules, RefusedRuleTest, testing::ValuesIn(kRefusedRules),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CategoriserTest, AMemoryEntryWithoutAShopIsRefused)
{
    std::string error;
    EXPECT_FALSE(Categoriser::make({}, {{u"1234", u"식비"}}, BrandTable({}), &error).has_value());
    EXPECT_EQ(error, "shop memory entry 1: no shop name or no category");
}

} // namespace
