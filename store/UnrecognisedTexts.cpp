/*
 * Keeps messages in unrecognised_text and lets them be listed, counted, hidden, shown again and
 * deleted. add() first asks the expense store about the message and opens a transaction only when
 * no expense came from it. Changes by row id go through writeRow(), which turns the number of
 * changed rows into Done or NotFound; removeMessage() finds its row by the message's origin
 * instead.
 */
#include "store/UnrecognisedTexts.h"

#include "platform/DebugTrace.h"
#include "store/ExpenseDAO.h"
#include "store/QuilletStatements.h"
#include "store/StoreTransaction.h"

namespace {

// Runs one statement over a row id; Done, NotFound when no row has it, Failed after the error block.
ExpenseWrite writeRow(QuilletSession& session, std::u16string_view text, std::int64_t id, std::u16string_view tag)
{
    // Here text is the SQL of the statement, not a message body; the row id is its single
    // parameter.
    SessionStatement statement = session.changeIn("unrecognised_text", text, tag);
    statement.bindInt64(1, id);
    const StoreResult<int> changed = statement.run();
    if (changed.failed())
        return ExpenseWrite::Failed;
    return *changed > 0 ? ExpenseWrite::Done : ExpenseWrite::NotFound;
}

} // namespace

// Both members work on the same store: store_ answers the question about expenses, session_ runs
// the statements on the table.
UnrecognisedTexts::UnrecognisedTexts(ExpenseDAO& store) : store_(store), session_(store) {}

UnrecognisedAdd UnrecognisedTexts::add(const MessageOrigin& origin, std::u16string_view text,
                                       std::u16string_view reason)
{
    // A message an expense came from is no unrecognised text, whatever a later parse says of it.
    const std::optional<bool> stored = store_.hasExpenseFromMessage(origin);
    // An empty optional means the lookup itself failed, which must not pass for "no expense".
    if (!stored)
        return UnrecognisedAdd::Failed;
    if (*stored)
        return UnrecognisedAdd::AlreadyKept;
    StoreTransaction transaction = session_.write(kInsertTag);
    if (!transaction.begun())
        return UnrecognisedAdd::Failed;
    SessionStatement insert = transaction.statement(QuilletStatements::kAddUnrecognised);
    insert.bindText(1, origin.sender);
    insert.bindText(2, origin.receivedAt);
    insert.bindText(3, origin.textDigest);
    insert.bindText(4, text);
    insert.bindText(5, reason);
    const StoreResult<int> added = insert.run();
    if (added.failed())
        return UnrecognisedAdd::Failed;
    insert.release();
    if (!transaction.commit())
        return UnrecognisedAdd::Failed;
    // An insert that changed 0 rows is no failure: the message was there already, so the
    // transaction still commits, no trace line is written and the answer is AlreadyKept.
    if (*added > 0)
        DebugTrace(u"UnrecognisedTexts::add");
    return *added > 0 ? UnrecognisedAdd::Added : UnrecognisedAdd::AlreadyKept;
}

bool UnrecognisedTexts::list(const UnrecognisedTextCallback& callback, bool includeHidden)
{
    SessionStatement select = session_.selectFrom("unrecognised_text", QuilletStatements::kUnrecognisedList);
    select.bindInt(1, includeHidden ? 1 : 0);
    // The row is rebuilt for each call and gone after it, so a callback that keeps one must copy
    // it.
    return select.each([&callback](StoreStatement& statement) {
        UnrecognisedText row;
        row.id = statement.columnInt64(0);
        row.sender = std::u16string(statement.columnText(1));
        row.receivedAt = std::u16string(statement.columnText(2));
        row.text = std::u16string(statement.columnText(3));
        row.reason = std::u16string(statement.columnText(4));
        row.hidden = statement.columnInt(5) != 0;
        callback(row);
    });
}

std::optional<int> UnrecognisedTexts::count()
{
    const StoreResult<int> count = session_.selectFrom("unrecognised_text", QuilletStatements::kUnrecognisedCount)
                                       .one([](StoreStatement& row) { return row.columnInt(0); });
    if (count.failed())
        return std::nullopt;
    // A read that did not fail but gave no value counts as 0, which keeps "none" apart from the
    // empty optional of a failure.
    return count.value_or(0);
}

ExpenseWrite UnrecognisedTexts::hide(std::int64_t id)
{
    return writeRow(session_, QuilletStatements::kHideUnrecognised, id, kModifyTag);
}

ExpenseWrite UnrecognisedTexts::unhide(std::int64_t id)
{
    return writeRow(session_, QuilletStatements::kUnhideUnrecognised, id, kModifyTag);
}

ExpenseWrite UnrecognisedTexts::remove(std::int64_t id)
{
    return writeRow(session_, QuilletStatements::kRemoveUnrecognised, id, kDeleteTag);
}

bool UnrecognisedTexts::removeMessage(const MessageOrigin& origin)
{
    SessionStatement remove =
        session_.changeIn("unrecognised_text", QuilletStatements::kRemoveUnrecognisedMessage, kDeleteTag);
    // The digest comes first here, while add() binds it third, after sender and receive time; the
    // two orders must not be mixed up.
    remove.bindText(1, origin.textDigest);
    remove.bindText(2, origin.sender);
    remove.bindText(3, origin.receivedAt);
    return !remove.run().failed();
}
