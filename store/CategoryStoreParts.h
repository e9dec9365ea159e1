#pragma once
// What the category store's files share (store/ only): the edit results, a category's id by its
// name, the rules as stored and an expense's stored shop.

#include "categories/UserRule.h"
#include "store/CategoryRecords.h"
#include "store/QuilletSession.h"
#include "store/SessionStatement.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace CategoryStore {

CategoryEdit edit(CategoryEdit::Status status, std::u16string problem = {});
CategoryEdit failed();

// The id of a category by name (NotFound when there is none), read by `lookup`, a statement of
// kIdOfCategory: the session's select, or a statement of the caller's transaction, as whose block a
// failure should write.
inline constexpr std::u16string_view kIdOfCategory = u"select id from category where name = ?";
StoreResult<std::int64_t> idOfCategory(SessionStatement lookup, std::u16string_view name);

// Every rule with its category's name, oldest first; a row of it as a rule.
inline constexpr std::u16string_view kRulesInOrder =
    u"select r.id, r.shopCondition, r.shopText, r.card, r.amountLeast, r.amountMost, c.name "
    u"from category_rule r join category c on c.id = r.categoryId order by r.id";
UserRule ruleOfRow(StoreStatement& row);

// The stored shop of an expense: NotFound when no expense has that id.
StoreResult<std::u16string> shopOf(QuilletSession& session, std::int32_t expenseId);

} // namespace CategoryStore
