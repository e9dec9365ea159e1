#pragma once
// QuilletSession: the way into data.db for the store's modules over Quillet's own tables
// (store/QuilletTables.h): the unrecognised texts, the taught layouts, the user's cards, the cards'
// settings and terms, categories, rules and the shops' memory, the search, the origins and the
// trash. It makes their statements over the store's one connection, answers whether a table is
// there (a data.db without it reads as empty, or NotFound), begins the write transaction that
// first brings the tables up to date, and writes the store's error block, so that each module
// states only its SQL, its bindings and its rows. It costs a reference: make one per object or
// per call as suits.
//
// Who writes the error block when a statement fails is fixed when the statement is made:
//   select(), selectFrom()     the "[ERROR:select]" block (a read);
//   change(), changeIn()       the block with the caller's tag (a write outside a transaction);
//   transaction.statement()    the transaction's block, once (store/StoreTransaction.h);
//   quiet()                    nobody: the caller goes on without (a savepoint keeps the expense,
//                              a trace line says why).
// A check for a table that fails writes the "[ERROR:select]" block; the statements made after it
// then fail without a block of their own.

#include "store/StoreResult.h"

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;
class ExpenseDAO;
class SessionStatement; // store/SessionStatement.h
class StoreTransaction; // store/StoreTransaction.h

class QuilletSession {
public:
    // Over the store's connection, as it is at each call (the store may open after this is made).
    explicit QuilletSession(ExpenseDAO& store);
    // Over a connection the store's own code holds (a step of Quillet's tables); the variable must
    // outlive the session.
    explicit QuilletSession(sqlite3*& connection);

    // Whether data.db holds the table; Failed after the "[ERROR:select]" block.
    StoreResult<bool> hasTable(std::string_view table);
    // The same without a block, for the paths that go on without the table.
    StoreResult<bool> hasTableQuietly(std::string_view table);

    SessionStatement select(std::u16string_view text);
    // A read of `table`: no rows when data.db lacks it.
    SessionStatement selectFrom(std::string_view table, std::u16string_view text);
    SessionStatement change(std::u16string_view text, std::u16string_view tag);
    // A write to `table` outside a transaction: it changes nothing when data.db lacks it.
    SessionStatement changeIn(std::string_view table, std::u16string_view text, std::u16string_view tag);
    SessionStatement quiet(std::u16string_view text);

    // A write transaction (BEGIN IMMEDIATE) whose failures write the block with `tag`; with an
    // empty tag nothing is written (the caller says what failed).
    StoreTransaction transaction(std::u16string_view tag);
    // The same, Quillet's tables first brought up to date inside it: begun() is false (after the
    // block) when either failed.
    StoreTransaction write(std::u16string_view tag);
    // Brings Quillet's tables up to date inside a transaction the caller has begun, without a block.
    bool bringUpToDate();
    // The search index, inside the caller's transaction (QuilletTables::makeSearchIndex).
    bool makeSearchIndex();

    std::int64_t lastInsertId();
    // true when data.db was opened read-only (or could only be).
    bool readOnly();
    // Runs SQL without rows and without a block (savepoints); true when it succeeded.
    bool execute(const char* sql);
    // The connection's last error message, for a trace line.
    std::u16string lastError();
    // Registers an SQL function of the store's on the connection (UTF-16, deterministic).
    bool defineFunction(const char16_t* name, int arguments,
                        void (*function)(sqlite3_context*, int, sqlite3_value**));
    void writeErrorBlock(std::u16string_view tag);

private:
    sqlite3*& db_;
};
