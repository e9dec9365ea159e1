// The store's list and duplicate statements use the indexes of data.db. SQLite takes an index on
// substr(expenseTime,1,10) only where a statement spells the expression as the index does, and
// nothing fails when it does not: the query only turns into a scan of every expense (a duplicate
// count of 15 µs becomes 51 ms on 100,000 expenses). So the plans of the very texts the store
// runs are checked here, on a data.db made from the delivered schema.

#include "StoreFixture.h"

#include "store/ExpenseStatements.h"
#include "store/QuilletStatements.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

// SQLite's plan for the statement, one line per step ("SEARCH expense USING INDEX ...").
std::vector<std::string> queryPlan(const std::filesystem::path& database, const std::u16string& statement)
{
    std::vector<std::string> steps;
    sqlite3* db = nullptr;
    sqlite3_stmt* plan = nullptr;
    const std::u16string explain = u"EXPLAIN QUERY PLAN " + statement;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare16_v2(db, explain.data(), static_cast<int>(explain.size() * sizeof(char16_t)), &plan,
                             nullptr) == SQLITE_OK) {
        while (sqlite3_step(plan) == SQLITE_ROW)
            steps.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
    } else {
        steps.push_back(std::string("cannot explain: ") + sqlite3_errmsg(db));
    }
    sqlite3_finalize(plan);
    sqlite3_close(db);
    return steps;
}

std::string joined(const std::vector<std::string>& steps)
{
    std::string text;
    for (const std::string& step : steps)
        text += "\n  " + step;
    return text;
}

struct PlannedStatement {
    const char* name;
    std::u16string statement;
    const char* index; // the index the statement must search
};

void PrintTo(const PlannedStatement& planned, std::ostream* out) { *out << planned.name; }

class QueryPlan : public StoreTest, public testing::WithParamInterface<PlannedStatement> {};

TEST_P(QueryPlan, SearchesItsIndexInsteadOfScanningEveryExpense)
{
    const PlannedStatement& planned = GetParam();
    const std::vector<std::string> steps = queryPlan(databaseFile(), planned.statement);
    bool searchesTheIndex = false;
    for (const std::string& step : steps) {
        EXPECT_NE(step.rfind("SCAN expense", 0), 0u) << "a scan of every expense:" << joined(steps);
        searchesTheIndex = searchesTheIndex || (step.rfind("SEARCH expense USING ", 0) == 0 &&
                                                step.find("INDEX " + std::string(planned.index) + " (") !=
                                                    std::string::npos);
    }
    EXPECT_TRUE(searchesTheIndex) << "no search of " << planned.index << ":" << joined(steps);
}

INSTANTIATE_TEST_SUITE_P(
    StoreStatements, QueryPlan,
    // With one card and no statistics (the programs never ANALYZE), SQLite prefers the card's
    // equality to the day range and searches the card's rows of expense_duplicate.
    testing::Values(PlannedStatement{"DuplicateCount", ExpenseStatements::detailListCount(), "expense_duplicate"},
                    PlannedStatement{"DetailListOfEveryCard", ExpenseStatements::detailList(false), "expense_time"},
                    PlannedStatement{"DetailListOfOneCard", ExpenseStatements::detailList(true), "expense_duplicate"},
                    PlannedStatement{"SummaryOfEveryCard", ExpenseStatements::summaryList(false), "expense_day"},
                    PlannedStatement{"SummaryOfOneCard", ExpenseStatements::summaryList(true), "expense_duplicate"},
                    // The card bills' reads of a range and of the cancellations before it.
                    PlannedStatement{"BillExpensesOfRange", std::u16string(QuilletStatements::kBillExpensesOfRange),
                                     "expense_day"},
                    PlannedStatement{"BillCancellationsBefore",
                                     std::u16string(QuilletStatements::kBillCancellationsBefore), "expense_cancellation"}),
    [](const testing::TestParamInfo<PlannedStatement>& info) { return std::string(info.param.name); });

} // namespace
