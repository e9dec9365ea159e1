#pragma once
// ExpenseDAO: the only access to data.db (tables expense and configuration, and Quillet's own tables
// through the session over its connection, store/QuilletSession.h). Every operation
// prepares one fixed statement, binds, steps, copies rows out and releases the statement before
// it returns; nothing is cached between operations. Results follow the system's convention:
// true/1 for success, false/0 otherwise; failures are reported through DebugTrace only. One
// thread at a time uses a store (each program's thread opens its own).

#include "store/DuplicateRule.h"
#include "store/ExpenseFromMessage.h"
#include "store/ExpenseRecord.h"
#include "store/MessageOrigin.h"
#include "store/StoreRecords.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct sqlite3;

class StoreStatement;

class ExpenseDAO {
public:
    // The store of the running program: data.db in its data folder (store/DatabaseLocation.h).
    ExpenseDAO();
    // A store over another file (the command-line companion, tests, benchmarks).
    explicit ExpenseDAO(std::u16string databasePath);

    ExpenseDAO(const ExpenseDAO&) = delete;
    ExpenseDAO& operator=(const ExpenseDAO&) = delete;

    // true when the file was opened now; false when already open or when the open failed. A missing
    // file is never made (a trace line says why the open failed).
    bool open();
    // true when the connection was closed; false when the library refused (the store stays open).
    bool close();
    bool isOpen() const { return open_; }
    const std::u16string& path() const { return path_; }

    // true when the row was inserted (inside BEGIN;/COMMIT;); newId, when given, then holds its id.
    bool addExpense(const ExpenseRecord& record, std::int32_t* newId = nullptr);
    // true when the update completed, also when no row has that id. expenseType is not changed.
    bool modifyExpense(std::int32_t id, const ExpenseRecord& record);
    // true when the delete completed, also when no row has that id.
    bool removeExpense(std::int32_t id);
    // Fills the record when the row exists (amount as its absolute value); leaves it otherwise.
    void getExpense(std::int32_t id, ExpenseRecord& record);

    // Expenses of the range whose card, amount and shop match exactly; 0 when none or on failure.
    // Kept for the callers that only show a number; a decision goes by countExpenses().
    int getExpenseDetailListCount(const ExpenseQuery& query);
    // The same count with its status: nothing when the count failed (after the "[ERROR:select]"
    // block), so that a failed check is never read as "none".
    std::optional<int> countExpenses(const ExpenseQuery& query);
    // One call per expense of the range (and card, when cardType >= 0), newest first.
    void getExpenseDetailList(const ExpenseQuery& query, const ExpenseRowCallback& callback);
    // One call per card and month of the range: cardType, billDate, count, amount (signed sum).
    void getExpenseSummaryList(const ExpenseQuery& query, const ExpenseSummaryCallback& callback);

    // A number that changes whenever another connection (the other program, another book) has
    // committed a change to the file since the last call; -1 when it cannot be read.
    std::int64_t dataVersion();

    // Fills the record from the first configuration row; leaves it as it was when there is none.
    void getConfiguration(ConfigurationRecord& record);
    // true when the update changed the configuration row (every row of the table is updated;
    // none is created, so a table without a row gives false).
    bool modifyConfiguration(const ConfigurationRecord& record);

    // The option "최신 카드문자 형식 인식" (today's card-text formats): true when data.db holds it
    // turned on. A data.db without it reads as off, with no error block; a statement that fails
    // reads as off after the "[ERROR:select]" block.
    bool getTodaysFormats();
    // Stores the option. Turning it on adds it to a data.db that lacks it, table and row in one
    // transaction; turning it off changes a stored option and adds nothing to a file without one.
    // true when data.db holds the value afterwards; false (after the "[ERROR:modify]" block, the
    // file as it was) when the write failed, e.g. on a read-only file.
    bool modifyTodaysFormats(bool on);

    // The card apps whose notifications the live link takes, as the user wrote them (the empty
    // text, the route off, for a data.db without them; store/NotificationAppsSetting.cpp).
    std::u16string getNotificationApps();
    // Stores them; as modifyTodaysFormats(), and the empty text adds nothing to a file without them.
    bool modifyNotificationApps(std::u16string_view apps);

    // ---- The origin of expenses (store/ExpenseOrigins.cpp) ----

    // Inserts the expense and the message it came from in one BEGIN IMMEDIATE transaction,
    // Quillet's tables made first when the file lacks them, unless an expense already stands for
    // the message by `rule` (decided inside that transaction; a unique index on the message is the
    // last guard): both are stored or neither, and the message leaves the unrecognised texts
    // (store/UnrecognisedTexts.h).
    MessageStoreResult addExpense(const ExpenseRecord& record, const MessageOrigin& origin, AlreadyStoredRule rule);
    // true when an expense, present or in the trash, came from the message; false when none did
    // (also for a file without Quillet's tables); nothing when the check failed.
    std::optional<bool> hasExpenseFromMessage(const MessageOrigin& origin);
    // The day/card/amount/shop count of the duplicate rule over the expenses that do not know their
    // message, present or in the trash (a file without Quillet's tables: every expense); nothing
    // when the count failed.
    std::optional<int> countExpensesWithoutOrigin(const ExpenseQuery& query);

    // Every message that more than one present expense came from, oldest receive time first;
    // none for a file without Quillet's tables; nothing when the read failed.
    std::optional<std::vector<SharedMessage>> getSharedMessages();

    // ---- The trash (store/ExpenseTrash.cpp) ----

    // Moves the expense, with its origin, into the trash in one transaction.
    ExpenseWrite moveExpenseToTrash(std::int32_t id);
    // Puts a trashed expense back under its own id, with its origin, in one transaction.
    ExpenseWrite restoreFromTrash(std::int32_t id);
    // Deletes every trashed expense for good. true also when the trash was empty or missing.
    bool emptyTrash();
    // One call per trashed expense, newest deletion first. false when the read failed (the rows
    // given so far are not the whole trash); a file without the trash gives none and true.
    bool getTrashList(const TrashRowCallback& callback);

private:
    // Quillet's own tables, kept in modules of their own, reach the store's one connection through
    // the session alone (store/QuilletSession.h).
    friend class QuilletSession;

    bool hasOptionTable();
    // The already-stored rule, asked inside addExpense's transaction.
    StoredState alreadyStored(const ExpenseRecord& record, const MessageOrigin& origin, AlreadyStoredRule rule);
    // Writes one of Quillet's options with the statement, its parameters bound by `bind`, in a
    // transaction of its own that first brings Quillet's tables up to date.
    bool writeOption(std::u16string_view statement, const std::function<void(StoreStatement&)>& bind);

    std::u16string path_;
    sqlite3* db_ = nullptr;
    bool open_ = false;
};
