/*
 * Parses the terms out of a new expense's message and writes them under the expense's id.
 * recordNewExpenseTerms does the parsing and wraps the write in a savepoint, while
 * saveExpenseTerms binds and runs the statement.
 */
#include "store/StoredTerms.h"

#include "platform/DebugTrace.h"
#include "platform/FixedText.h"
#include "platform/TextConvert.h"
#include "store/QuilletSession.h"
#include "store/QuilletStatements.h"
#include "store/SessionStatement.h"

bool saveExpenseTerms(QuilletSession& session, std::int64_t expenseId, const ExpenseTerms& terms)
{
    if (terms.instalmentMonths <= 1 && !terms.foreign)
        return true;
    SessionStatement save = session.quiet(QuilletStatements::kSaveExpenseTerms);
    save.bindInt64(1, expenseId);
    save.bindInt(2, terms.instalmentMonths);
    // Without a foreign amount, parameters 3 and 4 stay unbound, which SQLite stores as NULL.
    if (terms.foreign) {
        save.bindText(3, terms.foreign->currency);
        save.bindText(4, terms.foreign->amount);
    }
    return !save.run().failed();
}

void recordNewExpenseTerms(QuilletSession& session, std::int64_t expenseId, const ExpenseRecord& record)
{
    const ExpenseTerms terms = readExpenseTerms(textOf(record.message));
    if (terms.instalmentMonths <= 1 && !terms.foreign)
        return;
    if (!session.hasTableQuietly("expense_terms").value_or(false))
        return;
    if (!session.execute("SAVEPOINT expense_terms;"))
        return;
    if (saveExpenseTerms(session, expenseId, terms)) {
        session.execute("RELEASE expense_terms;");
        return;
    }
    // lastError() is read before the rollback runs, since another statement can replace it.
    DebugTrace(u"expense %d keeps no terms: %s", static_cast<int>(expenseId), session.lastError());
    // ROLLBACK TO undoes the write but keeps the savepoint open, so RELEASE has to follow.
    session.execute("ROLLBACK TO expense_terms; RELEASE expense_terms;");
}
