/*
 * Checks a rule and returns the first problem found, as text that Categoriser::make puts after the
 * rule's id.
 */
#include "categories/UserRule.h"

#include "categories/ShopName.h"

std::optional<std::string> ruleProblem(const UserRule& rule)
{
    const bool hasShop = rule.shopCondition != ShopCondition::None;
    if (!hasShop && !rule.card && !rule.amount)
        return "the rule has no condition";
    // Tested in the match form, because "(주)" alone is not empty as typed but folds to nothing.
    if (hasShop && shopMatchText(rule.shopText).empty())
        return "the rule's shop text is empty";
    if (rule.amount && rule.amount->least > rule.amount->most)
        return "the rule's amount range ends below its start";
    if (rule.amount && rule.amount->least < 0)
        return "the rule's amount range starts below 0";
    if (rule.category.empty())
        return "the rule gives no category";
    return std::nullopt;
}
