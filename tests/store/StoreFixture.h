#pragma once
// A fresh data.db from the delivered schema in a fresh folder, with helpers to make expenses and
// to look at the file with a connection of its own.

#include "ScratchFolder.h"
#include "TraceCapture.h"

#include "platform/FixedText.h"
#include "platform/TextConvert.h"
#include "store/DatabaseSchema.h"
#include "store/ExpenseDAO.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

inline ExpenseRecord makeExpense(std::u16string_view time, std::int32_t cardType, std::int32_t amount,
                                 std::u16string_view storeName = u"스타벅스",
                                 std::int32_t expenseType = kExpenseApproval)
{
    ExpenseRecord record{};
    copyText(record.expenseTime, time);
    record.cardType = cardType;
    record.expenseType = expenseType;
    record.amount = amount;
    copyText(record.storeName, storeName);
    copyText(record.message, u"[KB카드] " + std::u16string(storeName) + u" 승인");
    return record;
}

inline ExpenseQuery makeQuery(std::u16string_view from, std::u16string_view to, std::int32_t cardType = -1,
                              std::int32_t amount = 0, std::u16string_view storeName = u"")
{
    ExpenseQuery query{};
    copyText(query.fromDate, from);
    copyText(query.toDate, to);
    query.cardType = cardType;
    query.amount = amount;
    copyText(query.storeName, storeName);
    return query;
}

// Routines that keep every row (or summary group) a list operation hands over.
inline ExpenseRowCallback appendTo(std::vector<ExpenseRecord>& rows)
{
    return [&rows](const ExpenseRecord& record) { rows.push_back(record); };
}
inline ExpenseSummaryCallback appendTo(std::vector<ExpenseSummaryRow>& groups)
{
    return [&groups](const ExpenseSummaryRow& group) { groups.push_back(group); };
}

// A second connection to the file, as the other program would have.
class RawConnection {
public:
    explicit RawConnection(const std::filesystem::path& path)
    {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db_);
    }
    ~RawConnection() { sqlite3_close(db_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    int exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

    // The first column of the first row as an integer (-1 when there is no row).
    long long number(const std::string& sql)
    {
        sqlite3_stmt* statement = nullptr;
        long long value = -1;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return value;
    }

private:
    sqlite3* db_ = nullptr;
};

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(createDatabase(databasePath(), error)) << error;
        ASSERT_TRUE(store.open());
    }
    // The store's destructor leaves the connection alone (the watcher never closes it); a test
    // closes it as the book does at exit.
    void TearDown() override
    {
        if (store.isOpen()) {
            EXPECT_TRUE(store.close());
        }
    }

    std::u16string databasePath() const { return toUtf16((folder / "data.db").string()); }
    std::filesystem::path databaseFile() const { return folder / "data.db"; }

    // Adds the expenses and gives their ids in order.
    std::vector<std::int32_t> addAll(const std::vector<ExpenseRecord>& records)
    {
        std::vector<std::int32_t> ids;
        RawConnection raw(databaseFile());
        for (const ExpenseRecord& record : records) {
            EXPECT_TRUE(store.addExpense(record));
            ids.push_back(static_cast<std::int32_t>(raw.number("select max(id) from expense")));
        }
        return ids;
    }

    ScratchFolder folder;
    ExpenseDAO store{databasePath()};
    std::vector<ExpenseRecord> rows;              // what the detail list handed over
    std::vector<ExpenseSummaryRow> summaryGroups; // what the summary handed over
};

// Stores an expense read from a message as the watcher does: only an expense of the same message
// stands for it. true when it was stored.
inline bool storeFromMessage(ExpenseDAO& store, const ExpenseRecord& record, const MessageOrigin& origin)
{
    return store.addExpense(record, origin, AlreadyStoredRule::MessageOnly).outcome == MessageStoreOutcome::Stored;
}
