// Categories in data.db through the store's own paths: real shop names stored as the watcher, the
// import and the entry store them; the order in which the user's choice, the rules, the shops'
// memory and the brand table answer; a correction carried to a shop's other automatic expenses;
// the user's list renamed, added to and removed from; an older data.db read as all 미분류.

#include "StoreFixture.h"

#include "categories/CategoryNames.h"
#include "store/CategoryRules.h"
#include "store/ExpenseCategories.h"
#include "store/ExpenseSearch.h"

#include <optional>

namespace {

constexpr int kKbCard = 4;
constexpr int kShinhanCard = 2;

MessageOrigin originOf(std::u16string_view text, int serial)
{
    return {u"15881788", u"2010-03-02 13:05:" + toUtf16(std::to_string(10 + serial)), messageTextDigest(text)};
}

class ExpenseCategoriesTest : public StoreTest {
protected:
    ExpenseCategories categories{store};
    CategoryRules rules{store};

    // Stores one expense as the watcher and the import do (with its message) or as the entry does
    // (without), and gives its id.
    std::int32_t add(std::u16string_view shop, bool withMessage = true, int card = kKbCard, int amount = 5000,
                     std::u16string_view time = u"2010-03-02 13:05:24")
    {
        const ExpenseRecord record = makeExpense(time, card, amount, shop);
        const bool stored = withMessage ? storeFromMessage(store, record, originOf(textOf(record.message), ++serial_))
                                        : store.addExpense(record);
        EXPECT_TRUE(stored);
        return static_cast<std::int32_t>(RawConnection(databaseFile()).number("select max(id) from expense"));
    }

    ExpenseCategory categoryOf(std::int32_t id)
    {
        const std::optional<ExpenseCategory> category = categories.categoryOf(id);
        EXPECT_TRUE(category.has_value());
        return category.value_or(ExpenseCategory{});
    }

    std::string nameOf(std::int32_t id) { return toUtf8(categoryOf(id).name); }

private:
    int serial_ = 0;
};

// Shop names as the recognizer's tests read them out of real card texts (each row begins with the
// recognizer's row it stands for: issuer and layout), stored the way the row says.
TEST_F(ExpenseCategoriesTest, RealShopsGetTheirCategoryWhenStored)
{
    const struct {
        const char* name;
        std::u16string_view shop;
        bool withMessage; // false: the entry's path
        std::u16string_view category;
        ExpenseCategorySource source;
    } shops[] = {
        {"KbLinesStarbucks", u"스타벅스", true, u"카페·간식", ExpenseCategorySource::BrandTable},
        {"KbLinesGs25BranchSpaced", u"GS25 역삼점", true, u"편의점·마트", ExpenseCategorySource::BrandTable},
        {"ShinhanAmountEndsInParenHimartNotEmart", u"하이마트", false, u"쇼핑", ExpenseCategorySource::BrandTable},
        {"HanaPointsAfterShopBaemin", u"배달의민족", true, u"배달", ExpenseCategorySource::BrandTable},
        {"WebMarkUpperCaseKakaoTTaxi", u"카카오T택시", true, u"교통", ExpenseCategorySource::BrandTable},
        {"SamsungBonusClubGsCaltex", u"GS칼텍스", false, u"주유·차량", ExpenseCategorySource::BrandTable},
        {"Shinhan2010InterparkFullWidthMark", u"（주）인터파크", true, u"온라인쇼핑", ExpenseCategorySource::BrandTable},
        {"LotteCancellationPharmacy", u"약국", true, u"의료·건강", ExpenseCategorySource::BrandTable},
        {"KbOverseasNetflix", u"NETFLIX.COM", true, u"구독", ExpenseCategorySource::BrandTable},
        {"RealShopNameCuckooIsNotCu", u"CUCKOO", false, kUncategorised, ExpenseCategorySource::None},
        {"ShinhanCheckRestaurantName", u"동상이몽", true, kUncategorised, ExpenseCategorySource::None},
    };
    for (const auto& row : shops) {
        SCOPED_TRACE(row.name);
        const ExpenseCategory category = categoryOf(add(row.shop, row.withMessage));
        EXPECT_EQ(toUtf8(category.name), toUtf8(row.category));
        EXPECT_EQ(category.source, row.source);
        EXPECT_FALSE(category.reason.empty()) << "every category says why";
    }
}

TEST_F(ExpenseCategoriesTest, TheFirstSourceThatAnswersDecidesAndTheUserAlwaysWins)
{
    const std::int32_t taught = add(u"동네빵집 본점");
    ASSERT_TRUE(categories.setCategoryByUser(taught, u"카페·간식").done());
    UserRule company;
    company.shopCondition = ShopCondition::Contains;
    company.shopText = u"스타벅스";
    company.card = kShinhanCard;
    company.category = u"기타";
    ASSERT_TRUE(rules.addRule(company).done());

    const struct {
        const char* name;
        std::u16string_view shop;
        int card;
        std::u16string_view category;
        ExpenseCategorySource source;
    } cases[] = {
        {"a rule before the brand table", u"스타벅스 역삼점", kShinhanCard, u"기타", ExpenseCategorySource::Rule},
        {"the brand where the rule's card differs", u"스타벅스 역삼점", kKbCard, u"카페·간식",
         ExpenseCategorySource::BrandTable},
        {"the shop's memory, another branch", u"동네빵집 역삼점", kKbCard, u"카페·간식",
         ExpenseCategorySource::ShopMemory},
        {"nothing answers", u"동상이몽", kKbCard, kUncategorised, ExpenseCategorySource::None},
    };
    std::vector<std::int32_t> automatic;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t id = add(c.shop, true, c.card);
        automatic.push_back(id);
        EXPECT_EQ(nameOf(id), toUtf8(c.category));
        EXPECT_EQ(categoryOf(id).source, c.source);
    }

    // The user's choice stands against every automatic answer given again.
    const std::int32_t chosen = add(u"스타벅스 선릉점", true, kShinhanCard);
    ASSERT_EQ(nameOf(chosen), "기타");
    ASSERT_TRUE(categories.setCategoryByUser(chosen, u"식비").done());
    UserRule everything;
    everything.amount = AmountRange{0, 1'000'000};
    everything.category = u"보험";
    ASSERT_TRUE(rules.addRule(everything).done());
    EXPECT_EQ(categories.countReapplyChanges(), std::optional<int>(3))
        << "the brand's, the memory's and 미분류's; the shop rule still comes first";
    const CategoryEdit reapplied = categories.reapplyRules();
    ASSERT_TRUE(reapplied.done());
    EXPECT_EQ(reapplied.changed, 3);
    EXPECT_EQ(nameOf(automatic[0]), "기타");
    EXPECT_EQ(nameOf(automatic[1]), "보험");
    EXPECT_EQ(nameOf(automatic[3]), "보험");
    EXPECT_EQ(nameOf(automatic[2]), "보험") << "a rule comes before the shop's memory";
    EXPECT_EQ(nameOf(chosen), "식비");
    EXPECT_EQ(categoryOf(chosen).source, ExpenseCategorySource::User);
    EXPECT_EQ(nameOf(taught), "카페·간식");
    EXPECT_EQ(categories.countReapplyChanges(), std::optional<int>(0));
}

TEST_F(ExpenseCategoriesTest, ACorrectionReachesTheShopsOtherAutomaticExpensesNotTheUsersOwn)
{
    const std::int32_t corrected = add(u"스타벅스 강남점");
    const std::int32_t sameShop = add(u"스타벅스 역삼점", false);
    const std::int32_t tillNumber = add(u"스타벅스 12");
    const std::int32_t usersOwn = add(u"스타벅스");
    const std::int32_t otherShop = add(u"투썸플레이스");
    ASSERT_TRUE(categories.setCategoryByUser(usersOwn, u"카페·간식").done());

    ASSERT_TRUE(categories.setCategoryByUser(corrected, u"문화·여가").done());
    EXPECT_EQ(categoryOf(corrected).source, ExpenseCategorySource::User);
    EXPECT_EQ(categories.countSameShopAutomatic(corrected), std::optional<int>(2));
    const CategoryEdit applied = categories.applyToSameShop(corrected);
    ASSERT_TRUE(applied.done());
    EXPECT_EQ(applied.changed, 2);
    EXPECT_EQ(nameOf(sameShop), "문화·여가");
    EXPECT_EQ(categoryOf(sameShop).source, ExpenseCategorySource::ShopMemory);
    EXPECT_EQ(nameOf(tillNumber), "문화·여가");
    EXPECT_EQ(nameOf(usersOwn), "카페·간식") << "the user's own choice stays";
    EXPECT_EQ(nameOf(otherShop), "카페·간식");
    EXPECT_EQ(categories.countSameShopAutomatic(corrected), std::optional<int>(0));

    // The shop is remembered for its next expense, and can be forgotten.
    const std::int32_t next = add(u"스타벅스 선릉점");
    EXPECT_EQ(nameOf(next), "문화·여가");
    EXPECT_EQ(categoryOf(next).source, ExpenseCategorySource::ShopMemory);
    const std::optional<std::vector<LearnedShop>> learned = categories.learnedShops();
    ASSERT_TRUE(learned);
    ASSERT_EQ(learned->size(), 1u) << "both of the user's choices name the one shop";
    EXPECT_EQ(toUtf8((*learned)[0].memoryKey), "스타벅스");
    EXPECT_EQ(toUtf8((*learned)[0].category), "문화·여가") << "the last choice wins";
    ASSERT_TRUE(categories.forgetShop(u"스타벅스").done());
    EXPECT_EQ(nameOf(add(u"스타벅스 삼성점")), "카페·간식");
    EXPECT_EQ(categories.forgetShop(u"스타벅스").status, CategoryEdit::Status::NotFound);
}

TEST_F(ExpenseCategoriesTest, TheListIsTheUsersToRenameAddToAndRemoveFrom)
{
    const std::int32_t coffee = add(u"스타벅스");
    const std::int32_t store24 = add(u"GS25 역삼점");
    const std::int32_t chosen = add(u"CU 역삼점");
    ASSERT_TRUE(categories.setCategoryByUser(chosen, u"편의점·마트").done());
    UserRule rule;
    rule.shopCondition = ShopCondition::Is;
    rule.shopText = u"이마트24";
    rule.category = u"편의점·마트";
    ASSERT_TRUE(rules.addRule(rule).done());

    ASSERT_TRUE(categories.renameCategory(u"카페·간식", u"커피").done());
    EXPECT_EQ(nameOf(coffee), "커피");
    EXPECT_EQ(nameOf(add(u"이디야 강남")), "커피") << "the brand table still lands on the renamed category";

    const CategoryEdit added = categories.addCategory(u"반려동물");
    ASSERT_TRUE(added.done());
    const std::optional<std::vector<CategoryEntry>> list = categories.categories();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), defaultCategoryNames().size() + 1);
    EXPECT_EQ(toUtf8(list->back().name), "반려동물");
    EXPECT_EQ(toUtf8((*list)[1].name), "커피") << "a renamed category keeps its place";

    const struct {
        const char* name;
        CategoryEdit edit;
        CategoryEdit::Status status;
    } refused[] = {
        {"a name twice", categories.addCategory(u"커피"), CategoryEdit::Status::Refused},
        {"an empty name", categories.addCategory(u""), CategoryEdit::Status::Refused},
        {"미분류 made", categories.addCategory(kUncategorised), CategoryEdit::Status::Refused},
        {"미분류 removed", categories.removeCategory(kUncategorised), CategoryEdit::Status::Refused},
        {"onto another's name", categories.renameCategory(u"커피", u"식비"), CategoryEdit::Status::Refused},
        {"a missing one renamed", categories.renameCategory(u"카페·간식", u"차"), CategoryEdit::Status::NotFound},
        {"a missing one removed", categories.removeCategory(u"없는분류"), CategoryEdit::Status::NotFound},
        {"a missing one chosen", categories.setCategoryByUser(coffee, u"없는분류"), CategoryEdit::Status::Refused},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.edit.status, c.status);
    }

    const CategoryEdit removed = categories.removeCategory(u"편의점·마트");
    ASSERT_TRUE(removed.done());
    EXPECT_EQ(removed.changed, 2);
    EXPECT_EQ(nameOf(store24), "미분류");
    EXPECT_EQ(nameOf(chosen), "미분류");
    EXPECT_EQ(categoryOf(chosen).source, ExpenseCategorySource::User) << "still the user's, now 미분류";
    EXPECT_EQ(rules.rules()->size(), 0u) << "its rules went with it";
    EXPECT_EQ(categories.learnedShops()->size(), 0u) << "so did its learned shops";
    EXPECT_EQ(nameOf(add(u"GS25 선릉점")), "미분류") << "its brands fall to 미분류";
    EXPECT_EQ(nameOf(coffee), "커피");
}

TEST_F(ExpenseCategoriesTest, RulesAreCheckedListedEditedAndRemoved)
{
    UserRule rule;
    rule.shopCondition = ShopCondition::Matches;
    rule.shopText = u"*헬스*";
    rule.amount = AmountRange{10'000, 200'000};
    rule.category = u"문화·여가";
    const CategoryEdit added = rules.addRule(rule);
    ASSERT_TRUE(added.done());
    EXPECT_EQ(nameOf(add(u"짐박스 헬스클럽", true, kKbCard, 99'000)), "문화·여가");
    EXPECT_EQ(nameOf(add(u"짐박스 헬스클럽", true, kKbCard, 300'000)), "미분류");

    rule.id = added.id;
    rule.category = u"의료·건강";
    ASSERT_TRUE(rules.editRule(rule).done());
    const std::optional<std::vector<UserRule>> listed = rules.rules();
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ(toUtf8((*listed)[0].category), "의료·건강");
    EXPECT_EQ(toUtf8(CategoryRules::describe((*listed)[0])), "가맹점 패턴 '*헬스*', 금액 10,000~200,000원");

    UserRule noCondition;
    noCondition.category = u"기타";
    UserRule unknownCategory = rule;
    unknownCategory.category = u"없는분류";
    UserRule swapped = rule;
    swapped.amount = AmountRange{5, 1};
    for (const UserRule& bad : {noCondition, unknownCategory, swapped}) {
        const CategoryEdit edit = rules.addRule(bad);
        EXPECT_EQ(edit.status, CategoryEdit::Status::Refused);
        EXPECT_FALSE(edit.problem.empty());
    }
    rule.id = 999;
    EXPECT_EQ(rules.editRule(rule).status, CategoryEdit::Status::NotFound);
    EXPECT_TRUE(rules.removeRule(added.id).done());
    EXPECT_EQ(rules.removeRule(added.id).status, CategoryEdit::Status::NotFound);
    EXPECT_EQ(rules.rules()->size(), 0u);
}

// A data.db of the release before categories, its expenses stored by that release (no category
// rows, no search index): everything reads as 미분류 from the default list, without an error.
TEST_F(ExpenseCategoriesTest, AnOlderFileReadsAsAllUncategorised)
{
    {
        RawConnection raw(databaseFile());
        ASSERT_EQ(raw.exec("insert into expense (expenseTime, cardType, expenseType, amount, message, storeName) "
                           "values ('2010-03-02 13:05:24', 4, 0, 5000, '[KB카드] 스타벅스 승인', '스타벅스')"),
                  SQLITE_OK);
    }
    const TraceCapture trace;
    const std::optional<std::vector<CategoryEntry>> list = categories.categories();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), defaultCategoryNames().size());
    EXPECT_EQ(nameOf(1), "미분류");
    EXPECT_EQ(categoryOf(1).source, ExpenseCategorySource::None);
    EXPECT_EQ(rules.rules()->size(), 0u);
    EXPECT_EQ(categories.learnedShops()->size(), 0u);
    EXPECT_EQ(categories.countSameShopAutomatic(1), std::optional<int>(0));
    EXPECT_EQ(categories.countReapplyChanges(), std::optional<int>(1)) << "the brand table would answer";
    EXPECT_EQ(RawConnection(databaseFile()).number("PRAGMA user_version"), 0) << "counting made nothing";

    std::vector<ListedExpense> rows;
    ExpenseFilter filter{u"2010-03-01", u"2010-03-31", -1, std::u16string(kUncategorised), {}};
    ASSERT_TRUE(ExpenseSearch(store).list(filter, [&rows](const ListedExpense& row) { rows.push_back(row); }));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(toUtf8(rows[0].category), "미분류");
    filter.category = u"식비";
    rows.clear();
    ASSERT_TRUE(ExpenseSearch(store).list(filter, [&rows](const ListedExpense& row) { rows.push_back(row); }));
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(trace.raw().find(u"ERROR"), std::u16string::npos) << "an older file is no fault";

    // Re-applying gives the older expenses their categories.
    ASSERT_TRUE(categories.reapplyRules().done());
    EXPECT_EQ(nameOf(1), "카페·간식");
}

TEST_F(ExpenseCategoriesTest, TheSummaryByCategoryFeedsTheChartSeries)
{
    add(u"스타벅스", true, kKbCard, 5000, u"2010-03-02 09:00:00");
    add(u"스타벅스", true, kKbCard, -5000, u"2010-03-03 09:00:00");
    add(u"GS25", true, kShinhanCard, 3000, u"2010-03-04 09:00:00");
    add(u"이디야", true, kShinhanCard, 4000, u"2010-05-04 09:00:00");
    add(u"동상이몽", true, kKbCard, 20000, u"2010-05-05 09:00:00");
    std::vector<CategorySummaryRow> rows;
    ASSERT_TRUE(ExpenseSearch(store).summaryByCategory(
        {u"2010-03-01", u"2010-05-31", -1, std::nullopt, {}}, [&rows](const CategorySummaryRow& row) { rows.push_back(row); }));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(toUtf8(rows[0].category), "카페·간식");
    EXPECT_EQ(toUtf8(rows[0].billDate), "2010-05");
    EXPECT_EQ(rows[1].count, 2);
    EXPECT_EQ(rows[1].amount, 0) << "a cancellation nets out its payment";
    EXPECT_EQ(toUtf8(rows[3].category), "미분류") << "미분류 last";

    const std::optional<std::vector<CategoryEntry>> list = categories.categories();
    ASSERT_TRUE(list);
    std::vector<std::u16string> order;
    for (const CategoryEntry& entry : *list)
        order.push_back(entry.name);
    const CategorySpendingSeries series = buildCategorySpendingSeries(u"2010-03-01", u"2010-05-31", order, rows);
    ASSERT_EQ(series.months.size(), 3u);
    ASSERT_EQ(series.categories.size(), 3u);
    EXPECT_EQ(toUtf8(series.categories[0]), "카페·간식");
    EXPECT_EQ(toUtf8(series.categories[1]), "편의점·마트");
    EXPECT_EQ(toUtf8(series.categories[2]), "미분류");
    EXPECT_EQ(series.amounts[0][2], 4000);
    EXPECT_EQ(series.amounts[1][0], 3000);
    EXPECT_EQ(series.amounts[2][1], 0);
    EXPECT_EQ(series.months[2].total, 24000);
}

} // namespace
