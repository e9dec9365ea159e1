#pragma once
// The user's rules in data.db (categories/UserRule.h says what a rule is): listed, added, edited
// and removed in the order the categoriser asks them. A data.db without the rules table has no
// rules. A rule names its category by name, as the list holds it; a rule of a removed category is
// removed with it.

#include "categories/UserRule.h"
#include "store/CategoryRecords.h"
#include "store/ExpenseDAO.h"
#include "store/QuilletSession.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class CategoryRules {
public:
    explicit CategoryRules(ExpenseDAO& store)
        : session_(store)
    {
    }

    // Every rule, oldest first (the order within a stage of the categoriser); each with its id.
    std::optional<std::vector<UserRule>> rules();
    // Adds the rule (its id is ignored; the edit's id is the new one). Refused: a rule that
    // ruleProblem() refuses, or a category not in the list.
    CategoryEdit addRule(const UserRule& rule);
    // Replaces the rule with rule.id, keeping its place. Refused as addRule.
    CategoryEdit editRule(const UserRule& rule);
    CategoryEdit removeRule(std::int64_t id);

    // The rule's conditions in words for lists and the command line: "가맹점 포함 '스타벅스'",
    // "카드 신한카드", "금액 1,000~5,000원", joined by ", ".
    // The store does not know the card table: this form names a card by its row ("카드 7번"); the
    // second takes the card's name from the caller.
    static std::u16string describe(const UserRule& rule);
    static std::u16string describe(const UserRule& rule, std::u16string_view cardName);

private:
    QuilletSession session_;
};
