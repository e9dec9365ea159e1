#pragma once
// The import of past messages in two steps. Listing walks a phone's message store and gives every
// card payment in it with the duplicate rule's answer against data.db (store/DuplicateRule.h);
// applying stores one payment a user chose, with the message it came from. QuilletBook's "지난내용반영" view, `quillet import`
// and the load runs all import through these two steps and nothing else.

#include "import/UnrecognisedMessages.h"
#include "parser/CardSmsParser.h"
#include "parser/current/MessageFormats.h"
#include "store/DuplicateRule.h"
#include "store/ExpenseFromMessage.h"
#include "store/ExpenseRecord.h"
#include "store/MessageOrigin.h"

#include <functional>
#include <vector>

// One card payment read from the message store.
struct PastPayment {
    ExpenseRecord record; // as the parser filled it, expenseTime from the receive time, id 0
    MessageOrigin origin; // the message it was read from
    StoredState state;    // the duplicate rule's answer (store/DuplicateRule.h); CheckFailed is never applied
};

// Starts the message store at devicePath (a device path such as "\My Storage\MMS\mms.edb") without
// notifications, walks it from its first record and appends every message the parser accepts
// (parseWithFormats: the taught layouts when given, today's texts too when formats is Current), in
// the store's order, then stops the message store. When unrecognised is given, every message no
// rule took that looks like spending (import/UnrecognisedMessages.h) is appended to it. A message whose receive time cannot be read
// (platform/ReceiveTime.h) is left out with a trace line: its day, and so the duplicate rule's
// answer, is unknown. Two messages of one payment are both given: only data.db decides what is
// stored. false when the message store could not be started (nothing is given then). The message
// store is the process's one (msgstore/MessageStore.h).
bool listPastPayments(const char16_t* devicePath, const CardSmsParser& parser, MessageFormats formats,
                      const StoredChecks& checks, std::vector<PastPayment>& payments,
                      const TaughtRules* taught = nullptr, std::vector<UnrecognisedMessage>* unrecognised = nullptr);

// Inserts a new expense with its origin unless one already stands for the message:
// ExpenseDAO::addExpense with the import's rule, or the book's document in front of it.
using ExpenseInserter = std::function<MessageStoreResult(const ExpenseRecord& record, const MessageOrigin& origin)>;

enum class ApplyResult {
    Stored,
    StoredOnRetry, // the first insert failed, the second succeeded
    AlreadyStored, // stored meanwhile by another program: the list was only a proposal
    Failed,        // both inserts failed; the payment stays unstored and is listed again
};

// Stores the payment's time, card, expense type, amount, message and shop, and nothing else of the
// record (data.db gives the id), and the origin with it. Only an insert that failed is tried once
// more, after the trace "재입력..": an insert that succeeded, or found the message stored, is never
// repeated.
ApplyResult applyPastPayment(const ExpenseRecord& payment, const MessageOrigin& origin, const ExpenseInserter& insert);
