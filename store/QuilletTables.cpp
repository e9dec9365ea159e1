#include "store/QuilletTables.h"

#include <sqlite3.h>

#include <iterator>
#include <string>

namespace {

// One step of the tables' history: the statements that take a file from version - 1 to version.
// Each statement tolerates a table that exists already ("if not exists"): a file made before the
// version number was kept (version 0) may hold the option table of step 1.
struct TableStep {
    int version;
    const char* statements;
};

constexpr TableStep kSteps[] = {
    // The option "최신 카드문자 형식 인식" (today's card-text formats), one row per option name.
    {1, "create table if not exists preference (name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"},
    // The message each expense came from, and the trash. The trash keeps a deleted expense whole,
    // with its id and its origin, so that a restore gives back the very row and the import still
    // knows the message was taken. trashId orders the trash by deletion.
    {2, "create table if not exists expense_origin ("
        "  expenseId  INTEGER PRIMARY KEY,"
        "  sender     TEXT NOT NULL,"
        "  receivedAt TEXT NOT NULL,"
        "  textDigest TEXT NOT NULL);"
        "create index if not exists expense_origin_message on expense_origin (textDigest, sender, receivedAt);"
        "create table if not exists expense_trash ("
        "  trashId     INTEGER PRIMARY KEY AUTOINCREMENT,"
        "  expenseId   INTEGER NOT NULL UNIQUE,"
        "  expenseTime TEXT, cardType INTEGER, expenseType INTEGER, amount INTEGER,"
        "  message     TEXT, storeName TEXT,"
        "  deletedAt   TEXT NOT NULL,"
        "  sender      TEXT, receivedAt TEXT, textDigest TEXT);"
        "create index if not exists expense_trash_message on expense_trash (textDigest, sender, receivedAt);"},
    // The texts no rule took (미인식 문자), one row per message; the layouts the user taught from
    // one example; and the card names the user added, numbered after the card table's rows.
    {3, "create table if not exists unrecognised_text ("
        "  id         INTEGER PRIMARY KEY AUTOINCREMENT,"
        "  sender     TEXT NOT NULL,"
        "  receivedAt TEXT NOT NULL,"
        "  textDigest TEXT NOT NULL,"
        "  body       TEXT NOT NULL,"
        "  reason     TEXT NOT NULL,"
        "  hidden     INTEGER NOT NULL DEFAULT 0,"
        "  UNIQUE (textDigest, sender, receivedAt));"
        "create table if not exists taught_layout ("
        "  id           INTEGER PRIMARY KEY AUTOINCREMENT,"
        "  name         TEXT NOT NULL UNIQUE,"
        "  senderFamily TEXT NOT NULL,"
        "  layout       TEXT NOT NULL,"
        "  example      TEXT NOT NULL,"
        "  cardType     INTEGER NOT NULL,"
        "  cancellation INTEGER NOT NULL,"
        "  createdAt    TEXT NOT NULL);"
        "create table if not exists user_card ("
        "  cardType INTEGER PRIMARY KEY,"
        "  name     TEXT NOT NULL UNIQUE);"},
};

std::optional<int> versionOf(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    std::optional<int> version;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return version;
}

} // namespace

namespace QuilletTables {

int currentVersion()
{
    return std::prev(std::end(kSteps))->version;
}

std::optional<bool> tableExists(sqlite3* db, std::string_view table)
{
    sqlite3_stmt* statement = nullptr;
    std::optional<bool> found;
    if (sqlite3_prepare_v2(db, "select count(*) from sqlite_master where type = 'table' and name = ?", -1, &statement,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, table.data(), static_cast<int>(table.size()), SQLITE_STATIC);
        if (sqlite3_step(statement) == SQLITE_ROW)
            found = sqlite3_column_int(statement, 0) > 0;
    }
    sqlite3_finalize(statement);
    return found;
}

bool bringUpToDate(sqlite3* db)
{
    const std::optional<int> version = versionOf(db);
    if (!version)
        return false;
    if (*version >= currentVersion())
        return true;
    for (const TableStep& step : kSteps)
        if (step.version > *version && sqlite3_exec(db, step.statements, nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
    const std::string setVersion = "PRAGMA user_version = " + std::to_string(currentVersion());
    return sqlite3_exec(db, setVersion.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace QuilletTables
