// The automatic answers given again to every expense the user did not set (ExpenseCategories).
#include "store/ExpenseCategories.h"

#include "categories/CategoryNames.h"
#include "categories/CategoryReason.h"
#include "platform/DebugTrace.h"
#include "platform/FixedText.h"
#include "store/CategoryStoreParts.h"
#include "store/StoreTransaction.h"
#include "store/StoredCategoriser.h"

using namespace CategoryStore;

namespace {

// Every expense whose category is automatic, with what it has now.
constexpr std::u16string_view kAutomaticExpenses =
    u"select e.id, e.storeName, e.cardType, e.amount, ec.categoryId from expense e "
    u"left join expense_category ec on ec.expenseId = e.id where ec.source is null or ec.source <> 0";

// Every automatic expense whose answer now differs from what it has; with apply, stores the new
// answers. The count, or nothing after the error block.
std::optional<int> reapply(QuilletSession& session, bool apply)
{
    const std::optional<StoredCategoriser> categoriser = StoredCategoriser::load(session);
    if (!categoriser)
        return std::nullopt;
    struct Change {
        std::int64_t expenseId;
        StoredAnswer answer;
    };
    std::vector<Change> changes;
    SessionStatement select = session.select(kAutomaticExpenses);
    const bool read = select.each([&](StoreStatement& row) {
        StoredAnswer answer = categoriser->categorise(row.columnText(1), row.columnInt(2), row.columnInt64(3));
        const std::optional<std::int64_t> now =
            row.columnIsNull(4) ? std::nullopt : std::optional<std::int64_t>(row.columnInt64(4));
        if (answer.categoryId != now)
            changes.push_back({row.columnInt64(0), std::move(answer)});
    });
    if (!read)
        return std::nullopt;
    select.release();
    if (apply)
        for (const Change& change : changes)
            if (!storeAutomaticCategory(session, change.expenseId, change.answer)) {
                session.writeErrorBlock(kModifyTag);
                return std::nullopt;
            }
    return static_cast<int>(changes.size());
}

} // namespace

std::optional<int> ExpenseCategories::countReapplyChanges()
{
    const StoreResult<bool> tables = session_.hasTable("expense_category");
    if (tables.failed())
        return std::nullopt;
    if (!*tables) {
        // A file without the tables has every expense 미분류 and no rules or memory: only the brand
        // table can answer, and the list it would land in is the default one. Asked as the file
        // would be once its tables are made, without making them.
        StoreTransaction look = session_.transaction(kSelectTag);
        if (!look.begun() || !session_.bringUpToDate())
            return std::nullopt;
        return reapply(session_, false); // the transaction is rolled back: nothing kept
    }
    return reapply(session_, false);
}

CategoryEdit ExpenseCategories::reapplyRules()
{
    StoreTransaction transaction = session_.write(kModifyTag);
    if (!transaction.begun())
        return failed();
    const std::optional<int> changed = reapply(session_, true);
    if (!changed) {
        transaction.fail();
        return failed();
    }
    if (!transaction.commit())
        return failed();
    DebugTrace(u"ExpenseCategories::reapplyRules");
    CategoryEdit result = edit(CategoryEdit::Status::Done);
    result.changed = *changed;
    return result;
}
