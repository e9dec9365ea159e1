// ExpenseDAO: the origin of expenses (the message each came from), in Quillet's own tables.

#include "store/ExpenseDAO.h"

#include "platform/DebugTrace.h"
#include "platform/FixedText.h"
#include "store/CancelledPayment.h"
#include "store/DuplicateRule.h"
#include "store/ExpenseInsert.h"
#include "store/ExpenseStatements.h"
#include "store/QuilletSession.h"
#include "store/QuilletStatements.h"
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

std::int64_t firstNumber(StoreStatement& row)
{
    return row.columnInt64(0);
}

} // namespace

MessageStoreResult ExpenseDAO::addExpense(const ExpenseRecord& record, const MessageOrigin& origin,
                                          AlreadyStoredRule rule)
{
    MessageStoreResult result;
    QuilletSession session(*this);
    StoreTransaction transaction = session.write(kInsertTag);
    if (!transaction.begun())
        return result;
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
    if (const std::optional<std::int32_t> card = cardOfCancelledPayment(session, record))
        booked.cardType = *card;
    SessionStatement insert = transaction.statement(ExpenseStatements::kInsertExpense);
    bindNewExpense(insert, booked);
    bool stored = !insert.run().failed();
    const std::int64_t expenseId = session.lastInsertId();
    if (stored) {
        SessionStatement addOrigin = session.quiet(QuilletStatements::kAddOrigin);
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
        SessionStatement unrecognised = transaction.statement(QuilletStatements::kRemoveUnrecognisedMessage);
        bindMessage(unrecognised, origin);
        stored = !unrecognised.run().failed();
    }
    if (stored) {
        categoriseNewExpense(session, expenseId, booked);
        recordNewExpenseTerms(session, expenseId, booked);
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
    SessionStatement select =
        QuilletSession(*this).selectFrom("expense_origin", QuilletStatements::kHasExpenseFromMessage);
    bindMessage(select, origin);
    const StoreResult<std::int64_t> found = select.one(firstNumber);
    if (found.failed())
        return std::nullopt;
    return found.value_or(0) != 0;
}

std::optional<int> ExpenseDAO::countExpensesWithoutOrigin(const ExpenseQuery& query)
{
    QuilletSession session(*this);
    const StoreResult<bool> tables = session.hasTable("expense_origin");
    if (tables.failed())
        return std::nullopt;
    if (!*tables)
        return countExpenses(query);
    SessionStatement count = session.select(QuilletStatements::kCountWithoutOrigin);
    bindDuplicateKey(count, query);
    const StoreResult<std::int64_t> found = count.one(firstNumber);
    if (found.failed())
        return std::nullopt;
    return static_cast<int>(*found);
}

std::optional<std::vector<SharedMessage>> ExpenseDAO::getSharedMessages()
{
    std::vector<SharedMessage> shared;
    std::u16string digest;
    const bool read = QuilletSession(*this)
                          .selectFrom("expense_origin", QuilletStatements::kExpensesSharingAMessage)
                          .each([&](StoreStatement& row) {
                              const std::u16string_view sender = row.columnText(0);
                              const std::u16string_view receivedAt = row.columnText(1);
                              const std::u16string_view textDigest = row.columnText(4);
                              if (shared.empty() || shared.back().sender != sender ||
                                  shared.back().receivedAt != receivedAt || digest != textDigest) {
                                  shared.push_back({std::u16string(sender), std::u16string(receivedAt),
                                                    std::u16string(row.columnText(3)), {}});
                                  digest = textDigest;
                              }
                              shared.back().expenseIds.push_back(row.columnInt(2));
                          });
    if (!read)
        return std::nullopt;
    return shared;
}
