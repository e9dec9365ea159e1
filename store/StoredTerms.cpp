#include "store/StoredTerms.h"

#include "platform/DebugTrace.h"
#include "platform/FixedText.h"
#include "platform/TextConvert.h"
#include "store/QuilletStatements.h"
#include "store/QuilletTables.h"
#include "store/StoreStatement.h"

#include <sqlite3.h>

bool saveExpenseTerms(sqlite3* db, std::int64_t expenseId, const ExpenseTerms& terms)
{
    if (terms.instalmentMonths <= 1 && !terms.foreign)
        return true;
    StoreStatement save(db, QuilletStatements::kSaveExpenseTerms);
    save.bindInt64(1, expenseId);
    save.bindInt(2, terms.instalmentMonths);
    if (terms.foreign) {
        save.bindText(3, terms.foreign->currency);
        save.bindText(4, terms.foreign->amount);
    }
    return save.step() == SQLITE_DONE;
}

void recordNewExpenseTerms(sqlite3* db, std::int64_t expenseId, const ExpenseRecord& record)
{
    const ExpenseTerms terms = readExpenseTerms(textOf(record.message));
    if (terms.instalmentMonths <= 1 && !terms.foreign)
        return;
    if (QuilletTables::tableExists(db, "expense_terms").value_or(false) == false)
        return;
    if (sqlite3_exec(db, "SAVEPOINT expense_terms;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return;
    if (saveExpenseTerms(db, expenseId, terms)) {
        sqlite3_exec(db, "RELEASE expense_terms;", nullptr, nullptr, nullptr);
        return;
    }
    DebugTrace(u"expense %d keeps no terms: %s", static_cast<int>(expenseId), toUtf16(sqlite3_errmsg(db)));
    sqlite3_exec(db, "ROLLBACK TO expense_terms; RELEASE expense_terms;", nullptr, nullptr, nullptr);
}
