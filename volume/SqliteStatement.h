#pragma once
// A prepared SQLite statement that finalizes itself. Inside volume/ only; the expense store has
// its own UTF-16 rules.

#include <sqlite3.h>

#include <cstdint>
#include <string_view>

class SqliteStatement {
public:
    SqliteStatement(sqlite3* connection, const char* sql)
    {
        if (sqlite3_prepare_v3(connection, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) != SQLITE_OK)
            statement_ = nullptr;
    }
    ~SqliteStatement() { sqlite3_finalize(statement_); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool prepared() const { return statement_ != nullptr; }
    sqlite3_stmt* get() const { return statement_; }

    // Resets before binding, so that a statement left in the middle of its rows never holds the
    // volume's lock past the call that used it.
    SqliteStatement& restart()
    {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        return *this;
    }
    // The same for a statement all of whose parameters are bound again before its next step.
    SqliteStatement& reset()
    {
        sqlite3_reset(statement_);
        return *this;
    }
    SqliteStatement& bind(int index, std::int64_t value)
    {
        sqlite3_bind_int64(statement_, index, value);
        return *this;
    }
    SqliteStatement& bind(int index, std::u16string_view text)
    {
        sqlite3_bind_text16(statement_, index, text.data(), static_cast<int>(text.size() * sizeof(char16_t)),
                            SQLITE_TRANSIENT);
        return *this;
    }
    int step() { return statement_ ? sqlite3_step(statement_) : SQLITE_MISUSE; }
    void finish() { sqlite3_reset(statement_); }

private:
    sqlite3_stmt* statement_ = nullptr;
};
