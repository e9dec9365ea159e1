/*
 * Lists, adds, replaces and removes the user's rules, and puts a rule's conditions into Korean
 * words. addRule and editRule share writeRule, which checks the rule before opening a transaction,
 * then looks up its category and writes the row inside it. Every return before the commit leaves
 * the rules as they were. The SQL texts and bindRule must agree on the parameter numbers.
 */
#include "store/CategoryRules.h"

#include "categories/CategoryNames.h"
#include "platform/AmountFormat.h"
#include "platform/DebugTrace.h"
#include "platform/TextConvert.h"
#include "store/CategoryStoreParts.h"
#include "store/StoreTransaction.h"

#include <limits>

namespace {

constexpr std::u16string_view kAddRule =
    u"insert into category_rule (shopCondition, shopText, card, amountLeast, amountMost, categoryId) "
    u"values (?1, ?2, ?3, ?4, ?5, ?6)";
// Parameters 1 to 6 stand as in kAddRule so that bindRule serves both; 7 is the rule's id, which
// only an edit binds.
constexpr std::u16string_view kEditRule =
    u"update category_rule set shopCondition = ?1, shopText = ?2, card = ?3, amountLeast = ?4, amountMost = ?5, "
    u"categoryId = ?6 where id = ?7";
constexpr std::u16string_view kRemoveRule = u"delete from category_rule where id = ?";

// The Korean words for the categoriser's refusals (categories/UserRule.h).
std::u16string problemInKorean(const std::string& problem)
{
    // Refusals are matched by their whole text, so a change of wording in ruleProblem must be made
    // here too; otherwise the text is shown untranslated by the last line.
    if (problem == "the rule has no condition")
        return u"조건이 하나도 없는 규칙은 모든 지출을 가져가므로 만들 수 없습니다.";
    if (problem == "the rule's shop text is empty")
        return u"가맹점 조건의 글자가 비어 있습니다.";
    if (problem == "the rule's amount range ends below its start")
        return u"금액 범위의 끝이 시작보다 작습니다.";
    if (problem == "the rule's amount range starts below 0")
        return u"금액 범위는 0원부터입니다.";
    if (problem == "the rule gives no category")
        return u"규칙에 분류가 없습니다.";
    return toUtf16(problem);
}

// Binds parameters 1 to 6 of kAddRule / kEditRule.
void bindRule(StoreStatement& statement, const UserRule& rule, std::int64_t categoryId)
{
    // The enumerator's number is what gets stored, so renumbering ShopCondition would change the
    // meaning of rules already saved.
    statement.bindInt(1, static_cast<std::int32_t>(rule.shopCondition));
    // Text left over in a rule without a shop condition is not stored.
    statement.bindText(2, rule.shopCondition == ShopCondition::None ? std::u16string_view() : rule.shopText);
    if (rule.card)
        statement.bindInt(3, *rule.card);
    // Both bounds are bound or neither is; a range open at the top carries the largest 64-bit
    // number as its end.
    if (rule.amount) {
        statement.bindInt64(4, rule.amount->least);
        statement.bindInt64(5, rule.amount->most);
    }
    statement.bindInt64(6, categoryId);
}

} // namespace

std::optional<std::vector<UserRule>> CategoryRules::rules()
{
    std::vector<UserRule> list;
    if (!session_.selectFrom("category_rule", CategoryStore::kRulesInOrder).each([&list](StoreStatement& row) {
            list.push_back(CategoryStore::ruleOfRow(row));
        }))
        return std::nullopt;
    return list;
}

namespace {

// Adds (id 0) or replaces (id of the rule) a rule in one transaction.
CategoryEdit writeRule(QuilletSession& session, const UserRule& rule, bool replace)
{
    if (const auto problem = ruleProblem(rule))
        return CategoryStore::edit(CategoryEdit::Status::Refused, problemInKorean(*problem));
    if (rule.category == kUncategorised)
        return CategoryStore::edit(CategoryEdit::Status::Refused, u"규칙으로 미분류를 줄 수는 없습니다.");
    StoreTransaction transaction = session.write(replace ? kModifyTag : kInsertTag);
    if (!transaction.begun())
        return CategoryStore::failed();
    // Looked up in the same transaction as the write, because the rule is stored with the
    // category's id and not its name.
    const StoreResult<std::int64_t> categoryId =
        CategoryStore::idOfCategory(transaction.statement(CategoryStore::kIdOfCategory), rule.category);
    if (categoryId.failed())
        return CategoryStore::failed();
    if (!categoryId.found())
        return CategoryStore::edit(CategoryEdit::Status::Refused, u"분류 목록에 없는 분류입니다: " + rule.category);

    SessionStatement write = transaction.statement(replace ? kEditRule : kAddRule);
    bindRule(write, rule, *categoryId);
    if (replace)
        write.bindInt64(7, rule.id);
    const StoreResult<int> changed = write.run();
    if (changed.failed())
        return CategoryStore::failed();
    // An update that touched no row means no rule has this id. An insert needs no such check.
    if (replace && *changed == 0)
        return CategoryStore::edit(CategoryEdit::Status::NotFound);
    CategoryEdit result = CategoryStore::edit(CategoryEdit::Status::Done);
    // The new id is read straight after the insert, before another insert on this connection could
    // replace it.
    result.id = replace ? rule.id : session.lastInsertId();
    write.release();
    if (!transaction.commit())
        return CategoryStore::failed();
    DebugTrace(u"CategoryRules::%s", std::u16string_view(replace ? u"editRule" : u"addRule"));
    return result;
}

} // namespace

CategoryEdit CategoryRules::addRule(const UserRule& rule)
{
    return writeRule(session_, rule, false);
}

CategoryEdit CategoryRules::editRule(const UserRule& rule)
{
    return writeRule(session_, rule, true);
}

CategoryEdit CategoryRules::removeRule(std::int64_t id)
{
    // A single delete is the whole change, so no transaction is opened here as in writeRule.
    SessionStatement remove = session_.changeIn("category_rule", kRemoveRule, kDeleteTag);
    remove.bindInt64(1, id);
    const StoreResult<int> removed = remove.run();
    if (removed.failed())
        return CategoryStore::failed();
    if (*removed == 0)
        return CategoryStore::edit(CategoryEdit::Status::NotFound);
    DebugTrace(u"CategoryRules::removeRule");
    CategoryEdit result = CategoryStore::edit(CategoryEdit::Status::Done);
    result.id = id;
    return result;
}

std::u16string CategoryRules::describe(const UserRule& rule)
{
    // Without a card this stays empty, and the other form then leaves the card out.
    const std::u16string card = rule.card ? toUtf16(std::to_string(*rule.card)) + u"번" : std::u16string();
    return describe(rule, card);
}

std::u16string CategoryRules::describe(const UserRule& rule, std::u16string_view cardName)
{
    std::u16string text;
    // Puts the comma before every part but the first, so the conditions can be added without
    // knowing which others are present.
    const auto add = [&text](std::u16string part) {
        if (!text.empty())
            text += u", ";
        text += part;
    };
    switch (rule.shopCondition) {
    case ShopCondition::Is: add(u"가맹점 이름 '" + rule.shopText + u"'"); break;
    case ShopCondition::Contains: add(u"가맹점 포함 '" + rule.shopText + u"'"); break;
    case ShopCondition::Matches: add(u"가맹점 패턴 '" + rule.shopText + u"'"); break;
    case ShopCondition::None: break;
    }
    if (rule.card)
        add(u"카드 " + std::u16string(cardName));
    if (rule.amount) {
        // A range open at one end reads as the bound it has.
        const bool openTop = rule.amount->most == std::numeric_limits<std::int64_t>::max();
        // The open top is tested first, so 0 with no upper bound reads "금액 0원 이상". A range of 0 to
        // 5000 reads "금액 5,000원 이하", and 1000 to 5000 reads "금액 1,000~5,000원".
        if (openTop)
            add(u"금액 " + formatAmount(rule.amount->least) + u"원 이상");
        else if (rule.amount->least == 0)
            add(u"금액 " + formatAmount(rule.amount->most) + u"원 이하");
        else
            add(u"금액 " + formatAmount(rule.amount->least) + u"~" + formatAmount(rule.amount->most) + u"원");
    }
    // Empty for a rule with no condition, which writeRule would refuse to store.
    return text;
}
