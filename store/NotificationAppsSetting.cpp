// ExpenseDAO: the setting of the card apps whose notifications the live link takes. It lives in
// the preference table beside the option of today's card texts, so the link reads it from the same
// data.db the book writes it to.

#include "store/ExpenseDAO.h"

#include "platform/DebugTrace.h"
#include "store/QuilletStatements.h"
#include "store/QuilletTables.h"
#include "store/StoreStatement.h"
#include "store/StoreTransaction.h"

#include <sqlite3.h>

std::u16string ExpenseDAO::getNotificationApps()
{
    if (!hasOptionTable())
        return {};
    StoreStatement select(db_, QuilletStatements::kGetNotificationApps);
    const int result = select.step();
    std::u16string apps;
    if (result == SQLITE_ROW)
        apps = select.columnText(0);
    else if (result != SQLITE_DONE)
        writeStoreErrorBlock(db_, kSelectTag);
    select.release();
    return apps;
}

bool ExpenseDAO::modifyNotificationApps(std::u16string_view apps)
{
    if (apps.empty() && isOpen() && !hasOptionTable())
        return true;
    StoreTransaction transaction(db_, kModifyTag);
    if (!transaction.begun())
        return false;
    bool done = QuilletTables::bringUpToDate(db_);
    if (done) {
        StoreStatement update(db_, QuilletStatements::kSetNotificationApps);
        update.bindText(1, apps);
        done = update.step() == SQLITE_DONE;
    }
    if (!done)
        transaction.fail();
    done = transaction.commit();
    if (done)
        DebugTrace(u"ExpenseDAO::modifyNotificationApps");
    return done;
}
