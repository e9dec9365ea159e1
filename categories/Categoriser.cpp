/*
 * Turns the user's rules, remembered shops and the brand table into one Sources object, then
 * answers an expense by walking kStages from the top until a stage gives an answer. make() brings
 * the stored names into match form or memory key once, and categorise() does the same to the
 * expense's shop, so the stages compare like with like. The ask functions leave the answer's stage
 * unset; categorise() fills it in from the row that answered.
 */
#include "categories/Categoriser.h"

#include "categories/CategoryNames.h"
#include "categories/ShopName.h"
#include "categories/ShopPattern.h"

#include <unordered_map>

// Filled by make() and only read afterwards: Categoriser holds it through a pointer to const, and
// copies of a Categoriser share it.
struct Categoriser::Sources {
    struct Rule {
        UserRule rule;
        std::u16string shopMatchText; // rule.shopText in its match form
    };
    std::vector<Rule> rules;
    std::unordered_map<std::u16string, std::u16string> memory; // memory key -> category
    BrandTable brands;
};

namespace {

using Sources = Categoriser::Sources;

// The expense's shop in the forms the stages compare, made once per expense.
struct PreparedExpense {
    // A reference, so the facts must outlive this object; it lives only within one categorise()
    // call.
    const ExpenseFacts& facts;
    std::u16string matchText;
    std::u16string memoryKey;
};

bool shopHolds(const Sources::Rule& rule, const PreparedExpense& expense)
{
    const std::u16string_view text = expense.matchText;
    switch (rule.rule.shopCondition) {
    case ShopCondition::None: return true;
    case ShopCondition::Is: return text == rule.shopMatchText;
    // An empty text would be found in every shop; make() keeps such rules out through
    // ruleProblem().
    case ShopCondition::Contains: return text.find(rule.shopMatchText) != std::u16string_view::npos;
    // The pattern went through the match form too, which leaves * and ? in place: "Star *" is
    // compared as "STAR*".
    case ShopCondition::Matches: return matchesShopPattern(rule.shopMatchText, text);
    }
    return false;
}

// A condition the rule does not have counts as met.
bool otherConditionsHold(const UserRule& rule, const ExpenseFacts& facts)
{
    if (rule.card && *rule.card != facts.card)
        return false;
    if (rule.amount) {
        // Unsigned, so that no amount a caller hands in overflows when its sign is dropped.
        const auto amount = static_cast<std::uint64_t>(facts.amount);
        // For -5000 the cast wraps to 2^64 - 5000, and 0 minus that gives 5000.
        const std::uint64_t size = facts.amount < 0 ? 0 - amount : amount;
        // ruleProblem() has refused a negative start and an end below it, so these casts keep
        // their values.
        if (size < static_cast<std::uint64_t>(rule.amount->least)
            || size > static_cast<std::uint64_t>(rule.amount->most))
            return false;
    }
    return true;
}

// One instance per shop condition gives kStages a plain function pointer for each rule stage.
// Rules of other conditions are skipped, and the first match in the caller's order wins.
template <ShopCondition condition>
std::optional<CategoryAnswer> askRules(const Sources& sources, const PreparedExpense& expense)
{
    for (const auto& rule : sources.rules) {
        if (rule.rule.shopCondition != condition)
            continue;
        if (shopHolds(rule, expense) && otherConditionsHold(rule.rule, expense.facts)) {
            CategoryAnswer answer;
            answer.category = rule.rule.category;
            answer.ruleId = rule.rule.id;
            return answer;
        }
    }
    return std::nullopt;
}

std::optional<CategoryAnswer> askMemory(const Sources& sources, const PreparedExpense& expense)
{
    // A name of digits alone, such as "1234", leaves an empty key, and make() stores no entry
    // under one.
    if (expense.memoryKey.empty())
        return std::nullopt;
    const auto found = sources.memory.find(expense.memoryKey);
    if (found == sources.memory.end())
        return std::nullopt;
    CategoryAnswer answer;
    answer.category = found->second;
    answer.matched = found->first;
    return answer;
}

std::optional<CategoryAnswer> askBrands(const Sources& sources, const PreparedExpense& expense)
{
    if (expense.matchText.empty())
        return std::nullopt;
    const BrandWord* word = sources.brands.find(expense.matchText);
    if (!word)
        return std::nullopt;
    CategoryAnswer answer;
    answer.category = word->category;
    answer.matched = word->word;
    answer.brandLine = word->line;
    return answer;
}

// Answers whatever the expense, so its row must stay last in kStages: a stage below it would never
// be asked.
std::optional<CategoryAnswer> askNothing(const Sources&, const PreparedExpense&)
{
    CategoryAnswer answer;
    answer.category = std::u16string(kUncategorised);
    return answer;
}

struct Stage {
    CategoryStage stage;
    CategorySource source;
    std::u16string_view name;
    std::optional<CategoryAnswer> (*ask)(const Sources&, const PreparedExpense&);
};

// The order of precedence, stated once.
constexpr Stage kStages[] = {
    {CategoryStage::RuleShopIs, CategorySource::Rule, u"규칙: 가맹점 이름", askRules<ShopCondition::Is>},
    {CategoryStage::RuleShopContains, CategorySource::Rule, u"규칙: 가맹점 포함", askRules<ShopCondition::Contains>},
    {CategoryStage::RuleShopPattern, CategorySource::Rule, u"규칙: 가맹점 패턴", askRules<ShopCondition::Matches>},
    {CategoryStage::RuleCardOrAmount, CategorySource::Rule, u"규칙: 카드·금액", askRules<ShopCondition::None>},
    {CategoryStage::ShopMemory, CategorySource::ShopMemory, u"가맹점 기억", askMemory},
    {CategoryStage::BrandTable, CategorySource::BrandTable, u"브랜드 표", askBrands},
    {CategoryStage::None, CategorySource::None, u"미분류", askNothing},
};

const Stage& stageRow(CategoryStage stage)
{
    for (const auto& row : kStages) {
        if (row.stage == stage)
            return row;
    }
    // A value without a row of its own is treated as the last row, 미분류.
    return kStages[std::size(kStages) - 1];
}

} // namespace

CategorySource sourceOf(CategoryStage stage)
{
    return stageRow(stage).source;
}
std::u16string_view stageName(CategoryStage stage)
{
    return stageRow(stage).name;
}

// All or nothing: the first bad rule or memory entry ends the build. error may be null, and is
// written only on failure.
std::optional<Categoriser> Categoriser::make(
    std::vector<UserRule> rules, std::vector<ShopMemoryEntry> memory, BrandTable brands, std::string* error)
{
    auto sources = std::make_shared<Sources>(Sources {{}, {}, std::move(brands)});
    for (auto& rule : rules) {
        if (auto problem = ruleProblem(rule)) {
            if (error)
                *error = "rule " + std::to_string(rule.id) + ": " + *problem;
            return std::nullopt;
        }
        // Must come before the move below, after which rule.shopText can no longer be relied on.
        auto matchText = shopMatchText(rule.shopText);
        sources->rules.push_back({std::move(rule), std::move(matchText)});
    }
    for (std::size_t i = 0; i < memory.size(); ++i) {
        auto key = shopMemoryKey(memory[i].shop);
        // Entries have no id, so the message names them by position counted from 1.
        if (key.empty() || memory[i].category.empty()) {
            if (error)
                *error = "shop memory entry " + std::to_string(i + 1) + ": no shop name or no category";
            return std::nullopt;
        }
        // Later entries overwrite earlier ones: "GS25 역삼점" and "GS25 강남점" both have the key "GS",
        // so the second one's category stays.
        sources->memory.insert_or_assign(std::move(key), std::move(memory[i].category));
    }
    return Categoriser(std::move(sources));
}

CategoryAnswer Categoriser::categorise(const ExpenseFacts& expense) const
{
    // "GS25 역삼점" becomes the match text "GS25역삼점" for rules and brands, and the key "GS" for the
    // memory.
    const PreparedExpense prepared {expense, shopMatchText(expense.shop), shopMemoryKey(expense.shop)};
    for (const auto& stage : kStages) {
        if (auto answer = stage.ask(*sources_, prepared)) {
            answer->stage = stage.stage;
            return *std::move(answer);
        }
    }
    return {std::u16string(kUncategorised), CategoryStage::None, 0, {}, 0}; // askNothing always answers
}
