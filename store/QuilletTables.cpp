#include "store/QuilletTables.h"

#include "categories/CategoryNames.h"
#include "platform/TextConvert.h"
#include "store/QuilletSession.h"
#include "store/StoreStatement.h"
#include "store/StoredTerms.h"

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
    // Rows the new tables start with, when they need any.
    bool (*firstRows)(sqlite3* db) = nullptr;
};

bool addDefaultCategories(sqlite3* db);
bool readTermsOfStoredExpenses(sqlite3* db);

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
    // Categories. The list names each category once; defaultName keeps the default category a row
    // started as, so that the brand table (which speaks in default names) finds it after a rename.
    // An expense without a row in expense_category is 미분류; categoryId null is 미분류 chosen by
    // the user. source: 0 the user, 1 a rule, 2 the shop's memory, 3 the brand table. The row
    // stays while its expense waits in the trash, so a restore brings the category back.
    // A rule names its category by id, so a rename carries it along; shop_memory holds the
    // category the user last gave a shop, by the shop's memory key.
    {3,
     "create table if not exists category ("
     "  id          INTEGER PRIMARY KEY AUTOINCREMENT,"
     "  name        TEXT NOT NULL UNIQUE,"
     "  defaultName TEXT UNIQUE,"
     "  position    INTEGER NOT NULL);"
     "create table if not exists expense_category ("
     "  expenseId  INTEGER PRIMARY KEY,"
     "  categoryId INTEGER,"
     "  source     INTEGER NOT NULL,"
     "  reason     TEXT NOT NULL);"
     "create index if not exists expense_category_category on expense_category (categoryId, source);"
     "create table if not exists category_rule ("
     "  id            INTEGER PRIMARY KEY AUTOINCREMENT,"
     "  shopCondition INTEGER NOT NULL,"
     "  shopText      TEXT NOT NULL,"
     "  card          INTEGER,"
     "  amountLeast   INTEGER,"
     "  amountMost    INTEGER,"
     "  categoryId    INTEGER NOT NULL);"
     "create table if not exists shop_memory ("
     "  memoryKey  TEXT PRIMARY KEY NOT NULL,"
     "  shop       TEXT NOT NULL,"
     "  categoryId INTEGER NOT NULL,"
     "  learnedAt  TEXT NOT NULL);",
     addDefaultCategories},
    // The texts no rule took (미인식 문자), one row per message; the layouts the user taught from
    // one example; and the card names the user added, numbered after the card table's rows.
    {4, "create table if not exists unrecognised_text ("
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
    // One expense per message, guarded by the file itself as the last line behind the insert's own
    // check. A file may already hold two expenses of one message (stored by programs racing each
    // other before the check moved into the write): they are kept, the later ones marked as known
    // doubles outside the guard, for `quillet db check` to list.
    {5, "alter table expense_origin add column knownDouble INTEGER NOT NULL DEFAULT 0;"
        "update expense_origin set knownDouble = 1 where exists (select 1 from expense_origin earlier"
        "  where earlier.textDigest = expense_origin.textDigest and earlier.sender = expense_origin.sender"
        "  and earlier.receivedAt = expense_origin.receivedAt and earlier.expenseId < expense_origin.expenseId);"
        "create unique index if not exists expense_origin_once on expense_origin (textDigest, sender, receivedAt)"
        "  where knownDouble = 0;"},
    // Cards and bills. card_setting: what the user set for a card; a null column is not set (the
    // card's name gives its kind, the issuers' table its period, the usual exclusions apply).
    // kind 0 credit, 1 check; exclusions are category names joined by ",". expense_terms: the
    // instalment months and the foreign amount a card text states, only for an expense that has
    // any; like the category row it stays while its expense waits in the trash. The terms of the
    // expenses stored before this step are read from their texts once, here.
    {6,
     "create table if not exists card_setting ("
     "  cardType           INTEGER PRIMARY KEY,"
     "  kind               INTEGER,"
     "  paymentDay         INTEGER,"
     "  periodStart        INTEGER,"
     "  periodMonthsBefore INTEGER,"
     "  target             INTEGER,"
     "  exclusions         TEXT);"
     "create table if not exists expense_terms ("
     "  expenseId        INTEGER PRIMARY KEY,"
     "  instalmentMonths INTEGER NOT NULL DEFAULT 1,"
     "  currency         TEXT,"
     "  foreignAmount    TEXT);",
     readTermsOfStoredExpenses},
    // The book's list of a range, newest first, read in the order of an index: without it every
    // refresh sorted the whole range, messages and all, through a temporary file. And the
    // cancellations alone, which the bills look up before their range: one row in forty instead
    // of every expense of the years before.
    {7, "create index if not exists expense_time on expense (substr(expenseTime, 1, 10), expenseTime);"
        "create index if not exists expense_cancellation on expense (substr(expenseTime, 1, 10), cardType, amount,"
        " expenseTime) where amount < 0;"},
};

bool addDefaultCategories(sqlite3* db)
{
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, "insert or ignore into category (name, defaultName, position) values (?1, ?1, ?2)", -1,
                           &insert, nullptr) != SQLITE_OK) {
        sqlite3_finalize(insert);
        return false;
    }
    bool added = true;
    int position = 0;
    for (const std::u16string_view name : defaultCategoryNames()) {
        const std::string text = toUtf8(name);
        sqlite3_bind_text(insert, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, ++position);
        added = added && sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    return added;
}

bool readTermsOfStoredExpenses(sqlite3* db)
{
    QuilletSession session(db);
    // Only a text that can state terms is read: one with 개월 or 할부, or three Latin capitals.
    StoreStatement select(db, u"select id, message from expense where message like '%개월%' or message like '%할부%'"
                              u" or message glob '*[A-Z][A-Z][A-Z]*'");
    while (true) {
        const int step = select.step();
        if (step == SQLITE_DONE)
            return true;
        if (step != SQLITE_ROW)
            return false;
        if (!saveExpenseTerms(session, select.columnInt64(0), readExpenseTerms(select.columnText(1))))
            return false;
    }
}

// The search index over the shop and the message of every expense: an external-content FTS5
// table (it stores no second copy of the texts) with the trigram tokenizer, which finds any run of
// three characters, so a Korean word is found in the middle of a shop's name. The triggers keep
// it in step with every statement on the expense table, the delivered ones included.
constexpr const char* kSearchIndex =
    "create virtual table if not exists expense_search using fts5("
    "  storeName, message, content='expense', content_rowid='id', tokenize='trigram');"
    "create trigger if not exists expense_search_insert after insert on expense begin"
    "  insert into expense_search (rowid, storeName, message) values (new.id, new.storeName, new.message);"
    " end;"
    "create trigger if not exists expense_search_delete after delete on expense begin"
    "  insert into expense_search (expense_search, rowid, storeName, message)"
    "  values ('delete', old.id, old.storeName, old.message);"
    " end;"
    "create trigger if not exists expense_search_update after update on expense begin"
    "  insert into expense_search (expense_search, rowid, storeName, message)"
    "  values ('delete', old.id, old.storeName, old.message);"
    "  insert into expense_search (rowid, storeName, message) values (new.id, new.storeName, new.message);"
    " end;"
    "insert into expense_search (expense_search) values ('rebuild');"
    // FTS5 merges its segments as expenses come in. By default a level of 16 segments is merged in
    // one go, the index of a whole book included, which held one of the watcher's stores for over
    // a second; merging more segments a step and waiting for 64 before a forced merge keeps the
    // worst store near a fifth of a second over 100,000 expenses.
    "insert into expense_search (expense_search, rank) values ('automerge', 16);"
    "insert into expense_search (expense_search, rank) values ('crisismerge', 64);";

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
    for (const TableStep& step : kSteps) {
        if (step.version <= *version)
            continue;
        if (sqlite3_exec(db, step.statements, nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        if (step.firstRows && !step.firstRows(db))
            return false;
    }
    const std::string setVersion = "PRAGMA user_version = " + std::to_string(currentVersion());
    return sqlite3_exec(db, setVersion.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool makeSearchIndex(sqlite3* db)
{
    const std::optional<bool> made = tableExists(db, "expense_search");
    if (!made)
        return false;
    return *made || sqlite3_exec(db, kSearchIndex, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace QuilletTables
