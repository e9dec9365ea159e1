// The automatic answers given again to every expense the user did not set (ExpenseCategories).
#include "store/ExpenseCategories.h"

#include "categories/CategoryNames.h"
#include "categories/CategoryReason.h"
#include "platform/DebugTrace.h"
#include "platform/FixedText.h"
#include "store/CategoryStoreParts.h"
#include "store/QuilletTables.h"
#include "store/StoreStatement.h"
#include "store/StoreTransaction.h"
#include "store/StoredCategoriser.h"

#include <sqlite3.h>

using namespace CategoryStore;

namespace {

// Every expense whose category is automatic, with what it has now.
constexpr std::u16string_view kAutomaticExpenses =
    u"select e.id, e.storeName, e.cardType, e.amount, ec.categoryId from expense e "
    u"left join expense_category ec on ec.expenseId = e.id where ec.source is null or ec.source <> 0";

// Every automatic expense whose answer now differs from what it has; with apply, stores the new
// answers. The count, or nothing after the error block.
std::optional<int> reapply(sqlite3* db, bool apply)
{
    const std::optional<StoredCategoriser> categoriser = StoredCategoriser::load(db);
    if (!categoriser)
        return std::nullopt;
    struct Change {
        std::int64_t expenseId;
        StoredAnswer answer;
    };
    std::vector<Change> changes;
    StoreStatement select(db, kAutomaticExpenses);
    int step;
    while ((step = select.step()) == SQLITE_ROW) {
        StoredAnswer answer = categoriser->categorise(select.columnText(1), select.columnInt(2), select.columnInt64(3));
        const std::optional<std::int64_t> now =
            select.columnIsNull(4) ? std::nullopt : std::optional<std::int64_t>(select.columnInt64(4));
        if (answer.categoryId != now)
            changes.push_back({select.columnInt64(0), std::move(answer)});
    }
    if (step != SQLITE_DONE) {
        writeStoreErrorBlock(db, kSelectTag);
        return std::nullopt;
    }
    select.release();
    if (apply)
        for (const Change& change : changes)
            if (!storeAutomaticCategory(db, change.expenseId, change.answer)) {
                writeStoreErrorBlock(db, kModifyTag);
                return std::nullopt;
            }
    return static_cast<int>(changes.size());
}

} // namespace

std::optional<int> ExpenseCategories::countReapplyChanges()
{
    const std::optional<bool> tables = hasCategoryTables(store_.db_);
    if (!tables)
        return std::nullopt;
    if (!*tables) {
        // A file without the tables has every expense 미분류 and no rules or memory: only the brand
        // table can answer, and the list it would land in is the default one. Asked as the file
        // would be once its tables are made, without making them.
        StoreTransaction look(store_.db_, kSelectTag);
        if (!look.begun() || !QuilletTables::bringUpToDate(store_.db_))
            return std::nullopt;
        return reapply(store_.db_, false); // the transaction is rolled back: nothing kept
    }
    return reapply(store_.db_, false);
}

CategoryEdit ExpenseCategories::reapplyRules()
{
    StoreTransaction transaction(store_.db_, kModifyTag);
    if (!transaction.begun())
        return failed();
    if (!QuilletTables::bringUpToDate(store_.db_)) {
        transaction.fail();
        return failed();
    }
    const std::optional<int> changed = reapply(store_.db_, true);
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
