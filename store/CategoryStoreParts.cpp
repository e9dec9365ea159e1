#include "store/CategoryStoreParts.h"

namespace {

constexpr std::u16string_view kShopOf = u"select storeName from expense where id = ?";

} // namespace

namespace CategoryStore {

CategoryEdit edit(CategoryEdit::Status status, std::u16string problem)
{
    CategoryEdit result;
    result.status = status;
    result.problem = std::move(problem);
    return result;
}

CategoryEdit failed()
{
    return edit(CategoryEdit::Status::Failed);
}

StoreResult<std::int64_t> idOfCategory(SessionStatement lookup, std::u16string_view name)
{
    lookup.bindText(1, name);
    return lookup.first([](StoreStatement& row) { return row.columnInt64(0); });
}

UserRule ruleOfRow(StoreStatement& row)
{
    UserRule rule;
    rule.id = row.columnInt64(0);
    rule.shopCondition = static_cast<ShopCondition>(row.columnInt(1));
    rule.shopText = std::u16string(row.columnText(2));
    if (!row.columnIsNull(3))
        rule.card = row.columnInt(3);
    if (!row.columnIsNull(4))
        rule.amount = AmountRange{row.columnInt64(4), row.columnInt64(5)};
    rule.category = std::u16string(row.columnText(6));
    return rule;
}

StoreResult<std::u16string> shopOf(QuilletSession& session, std::int32_t expenseId)
{
    SessionStatement select = session.select(kShopOf);
    select.bindInt(1, expenseId);
    return select.first([](StoreStatement& row) { return std::u16string(row.columnText(0)); });
}

} // namespace CategoryStore
