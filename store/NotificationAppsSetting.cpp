// ExpenseDAO: the setting of the card apps whose notifications the live link takes. It lives in
// the preference table beside the option of today's card texts, so the link reads it from the same
// data.db the book writes it to.

#include "store/ExpenseDAO.h"

#include "platform/DebugTrace.h"
#include "store/QuilletSession.h"
#include "store/QuilletStatements.h"
#include "store/SessionStatement.h"

std::u16string ExpenseDAO::getNotificationApps()
{
    if (!hasOptionTable())
        return {};
    return QuilletSession(*this)
        .select(QuilletStatements::kGetNotificationApps)
        .first([](StoreStatement& row) { return std::u16string(row.columnText(0)); })
        .value_or({});
}

bool ExpenseDAO::modifyNotificationApps(std::u16string_view apps)
{
    if (apps.empty() && isOpen() && !hasOptionTable())
        return true;
    const bool done =
        writeOption(QuilletStatements::kSetNotificationApps, [apps](StoreStatement& update) { update.bindText(1, apps); });
    if (done)
        DebugTrace(u"ExpenseDAO::modifyNotificationApps");
    return done;
}
