// ExpenseDAO: the origin of expenses (the message each came from), in Quillet's own tables.

#include "store/ExpenseDAO.h"

#include "platform/DebugTrace.h"
#include "platform/FixedText.h"
#include "store/CancelledPayment.h"
#include "store/DuplicateRule.h"
#include "store/ExpenseInsert.h"
#include "store/ExpenseStatements.h"
#include "store/QuilletStatements.h"
#include "store/QuilletTables.h"
#include "store/StoreStatement.h"
#include "store/StoreTransaction.h"
#include "store/StoredCategoriser.h"
#include "store/StoredTerms.h"

#include <sqlite3.h>

namespace {

void bindMessage(StoreStatement& statement, const MessageOrigin& origin)
{
    statement.bindText(1, origin.textDigest);
    statement.bindText(2, origin.sender);
    statement.bindText(3, origin.receivedAt);
}

void bindDuplicateKey(StoreStatement& statement, const ExpenseQuery& query)
{
    statement.bindText(1, textOf(query.fromDate));
    statement.bindText(2, textOf(query.toDate));
    statement.bindInt(3, query.cardType);
    statement.bindInt64(4, query.amount);
    statement.bindText(5, textOf(query.storeName));
}

// The one number a select gives; nothing (after the error block) when it fails.
std::optional<std::int64_t> singleNumber(sqlite3* db, StoreStatement& statement)
{
    if (statement.step() != SQLITE_ROW) {
        writeStoreErrorBlock(db, kSelectTag);
        return std::nullopt;
    }
    return statement.columnInt64(0);
}

} // namespace

MessageStoreResult ExpenseDAO::addExpense(const ExpenseRecord& record, const MessageOrigin& origin,
                                          AlreadyStoredRule rule)
{
    MessageStoreResult result;
    StoreTransaction transaction(db_, kInsertTag);
    if (!transaction.begun())
        return result;
    if (!QuilletTables::bringUpToDate(db_)) {
        transaction.fail();
        return result;
    }
    // Asked under the write lock: no other program can store the message between this answer and
    // the insert below.
    switch (alreadyStored(record, origin, rule)) {
    case StoredState::Stored:
        // Nothing of the expense is written; the tables brought up to date above are kept.
        transaction.commit();
        result.outcome = MessageStoreOutcome::AlreadyStored;
        DebugTrace(u"ExpenseDAO::addExpense: already stored");
        return result;
    case StoredState::CheckFailed:
        transaction.fail();
        return result;
    case StoredState::NotStored:
        break;
    }
    // A cancellation goes on the card of the payment it cancels, when data.db holds that payment
    // (a BC cancellation without "체크" names the bank's credit card for a check card's payment).
    ExpenseRecord booked = record;
    if (const std::optional<std::int32_t> card = cardOfCancelledPayment(db_, record))
        booked.cardType = *card;
    StoreStatement insert(db_, ExpenseStatements::kInsertExpense);
    bindNewExpense(insert, booked);
    bool stored = insert.step() == SQLITE_DONE;
    const std::int64_t expenseId = sqlite3_last_insert_rowid(db_);
    if (stored) {
        StoreStatement addOrigin(db_, QuilletStatements::kAddOrigin);
        addOrigin.bindInt64(1, expenseId);
        addOrigin.bindText(2, origin.sender);
        addOrigin.bindText(3, origin.receivedAt);
        addOrigin.bindText(4, origin.textDigest);
        const int step = addOrigin.step();
        // The file's own guard: an expense of this message got in although the check above said
        // none had. The transaction is rolled back as it ends; nothing is stored twice.
        if (step == SQLITE_CONSTRAINT) {
            result.outcome = MessageStoreOutcome::AlreadyStored;
            DebugTrace(u"ExpenseDAO::addExpense: already stored (guard)");
            return result;
        }
        stored = step == SQLITE_DONE;
    }
    if (stored) {
        // The message is recognised now (a taught layout, or the user's own entry from it).
        StoreStatement unrecognised(db_, QuilletStatements::kRemoveUnrecognisedMessage);
        unrecognised.bindText(1, origin.textDigest);
        unrecognised.bindText(2, origin.sender);
        unrecognised.bindText(3, origin.receivedAt);
        stored = unrecognised.step() == SQLITE_DONE;
    }
    if (stored) {
        categoriseNewExpense(db_, expenseId, booked);
        recordNewExpenseTerms(db_, expenseId, booked);
    }
    if (!stored)
        transaction.fail();
    if (transaction.commit()) {
        result.outcome = MessageStoreOutcome::Stored;
        result.expenseId = static_cast<std::int32_t>(expenseId);
    }
    DebugTrace(u"ExpenseDAO::addExpense");
    return result;
}

StoredState ExpenseDAO::alreadyStored(const ExpenseRecord& record, const MessageOrigin& origin, AlreadyStoredRule rule)
{
    if (rule == AlreadyStoredRule::MessageOrDuplicateKey)
        return storedStateOf(record, origin, storedChecksOf(*this));
    const std::optional<bool> taken = hasExpenseFromMessage(origin);
    if (!taken)
        return StoredState::CheckFailed;
    return *taken ? StoredState::Stored : StoredState::NotStored;
}

std::optional<bool> ExpenseDAO::hasExpenseFromMessage(const MessageOrigin& origin)
{
    const std::optional<bool> tables = QuilletTables::tableExistsForRead(db_, "expense_origin");
    if (!tables)
        return std::nullopt;
    if (!*tables)
        return false;
    StoreStatement select(db_, QuilletStatements::kHasExpenseFromMessage);
    bindMessage(select, origin);
    const std::optional<std::int64_t> found = singleNumber(db_, select);
    if (!found)
        return std::nullopt;
    return *found != 0;
}

std::optional<int> ExpenseDAO::countExpensesWithoutOrigin(const ExpenseQuery& query)
{
    const std::optional<bool> tables = QuilletTables::tableExistsForRead(db_, "expense_origin");
    if (!tables)
        return std::nullopt;
    if (!*tables)
        return countExpenses(query);
    StoreStatement count(db_, QuilletStatements::kCountWithoutOrigin);
    bindDuplicateKey(count, query);
    const std::optional<std::int64_t> found = singleNumber(db_, count);
    if (!found)
        return std::nullopt;
    return static_cast<int>(*found);
}

std::optional<std::vector<SharedMessage>> ExpenseDAO::getSharedMessages()
{
    const std::optional<bool> tables = QuilletTables::tableExistsForRead(db_, "expense_origin");
    if (!tables)
        return std::nullopt;
    std::vector<SharedMessage> shared;
    if (!*tables)
        return shared;
    StoreStatement select(db_, QuilletStatements::kExpensesSharingAMessage);
    int step = SQLITE_ROW;
    std::u16string digest;
    while ((step = select.step()) == SQLITE_ROW) {
        const std::u16string_view sender = select.columnText(0);
        const std::u16string_view receivedAt = select.columnText(1);
        const std::u16string_view textDigest = select.columnText(4);
        if (shared.empty() || shared.back().sender != sender || shared.back().receivedAt != receivedAt ||
            digest != textDigest) {
            shared.push_back({std::u16string(sender), std::u16string(receivedAt), std::u16string(select.columnText(3)), {}});
            digest = textDigest;
        }
        shared.back().expenseIds.push_back(select.columnInt(2));
    }
    if (step != SQLITE_DONE) {
        writeStoreErrorBlock(db_, kSelectTag);
        return std::nullopt;
    }
    return shared;
}
