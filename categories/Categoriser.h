#pragma once
// Which category an expense gets when it is stored, and why.
//
// The categoriser asks its stages in this order, and the first that answers decides:
//   1. the user's rules whose shop condition is "is"        (an exact name beats a part of it)
//   2. the user's rules whose shop condition is "contains"
//   3. the user's rules whose shop condition is a pattern
//   4. the user's rules without a shop condition (card, amount)
//   5. the shop's memory: the category the user last gave a shop with the same memory key
//   6. the brand table shipped beside the programs
//   7. 미분류
// Within a rule stage the rules are asked in the order the caller gives them. The answer names
// the stage and what in it answered (the rule's id, the remembered key, the brand word and its
// line), so "why this category?" has an answer for every expense.
//
// Everything comes in as plain values: the caller reads rules and memory from wherever it keeps
// them. The categoriser keeps no state between calls and is safe to share between threads.

#include "categories/BrandTable.h"
#include "categories/UserRule.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A shop the user gave a category to. shop is the name as the user saw it (or its memory key);
// when several entries share a memory key, the last one wins.
struct ShopMemoryEntry {
    std::u16string shop;
    std::u16string category;
};

// What the categoriser looks at in an expense.
struct ExpenseFacts {
    std::u16string_view shop;
    int card = 0; // the card's row in the card table
    std::int64_t amount = 0; // negative for a cancellation
};

enum class CategorySource { Rule, ShopMemory, BrandTable, None };

enum class CategoryStage {
    RuleShopIs,
    RuleShopContains,
    RuleShopPattern,
    RuleCardOrAmount,
    ShopMemory,
    BrandTable,
    None
};

struct CategoryAnswer {
    std::u16string category;
    CategoryStage stage = CategoryStage::None;
    std::int64_t ruleId = 0; // the rule that answered (rule stages)
    std::u16string matched; // the memory key or the brand word that answered
    int brandLine = 0; // the brand word's line in the brand table
};

CategorySource sourceOf(CategoryStage stage);
std::u16string_view stageName(CategoryStage stage); // for "why this category?"

class Categoriser {
public:
    // Refuses (nullopt and a reason in *error) a rule that ruleProblem() refuses or a memory entry
    // without a shop key or a category, naming which.
    static std::optional<Categoriser> make(
        std::vector<UserRule> rules, std::vector<ShopMemoryEntry> memory, BrandTable brands, std::string* error);

    CategoryAnswer categorise(const ExpenseFacts& expense) const;

    struct Sources;

private:
    explicit Categoriser(std::shared_ptr<const Sources> sources)
        : sources_(std::move(sources))
    {
    }
    std::shared_ptr<const Sources> sources_;
};
