/*
 * Lists the card payments in a phone's message store and stores the ones chosen from that list.
 * listPastPayments parses each message, adds its time and origin, and asks storedStateOf how it
 * stands against data.db. applyPastPayment later passes one payment with its origin to the
 * caller's insert function, which has the final say on duplicates.
 */
#include "import/PastPayments.h"

#include "import/MessageIdentity.h"
#include "msgstore/MessageStore.h"
#include "platform/DebugTrace.h"
#include "platform/FixedText.h"

#include <optional>
#include <string>

bool listPastPayments(const char16_t* devicePath, const CardSmsParser& parser, MessageFormats formats,
                      const StoredChecks& checks, std::vector<PastPayment>& payments, const TaughtRules* taught,
                      std::vector<UnrecognisedMessage>* unrecognised)
{
    // A store that did not start still goes through the walk: its first read reports the end.
    const bool started = StartDB(nullptr, devicePath) == 1;
    OpenRecordSet();
    // The loop step clears the record, so no field of the previous message is there when the next
    // one is read.
    for (StoredMessage record{}; ReadRecord(&record); record = StoredMessage{}) {
        const ReceivedMessage message(record);
        // A cleared record per message: nothing of one payment may carry over into the next.
        PastPayment payment{};
        ParseOutcome outcome;
        // On refusal, outcome tells unrecognisedMessageOf what happened, and that call decides
        // whether the message is kept for the caller.
        if (!parseWithFormats(parser, message, payment.record, formats, &outcome, taught)) {
            if (unrecognised)
                if (std::optional<UnrecognisedMessage> kept = unrecognisedMessageOf(message, outcome, formats))
                    unrecognised->push_back(std::move(*kept));
            continue;
        }
        // Without its time the payment's day is unknown: it stays in the phone's store.
        const std::optional<std::u16string>& time = message.receivedAt();
        if (!time) {
            DebugTrace(u"message time '%s' unreadable: left out: %s", message.storeTime(), message.body());
            continue;
        }
        copyText(payment.record.expenseTime, *time);
        payment.origin = originOfMessage(message);
        // Needs the time and the origin set above, as both go into the duplicate check.
        payment.state = storedStateOf(payment.record, payment.origin, checks);
        payments.push_back(payment);
    }
    // Reached after a failed start as well, so the record set and the store are closed on every
    // normal way out.
    CloseRecordSet();
    StopDB();
    return started;
}

ApplyResult applyPastPayment(const ExpenseRecord& payment, const MessageOrigin& origin, const ExpenseInserter& insert)
{
    // Starts from an empty record and copies six fields, so an id or category in payment does not
    // reach the insert.
    ExpenseRecord record{};
    copyText(record.expenseTime, textOf(payment.expenseTime));
    record.cardType = payment.cardType;
    record.expenseType = payment.expenseType;
    record.amount = payment.amount;
    copyText(record.message, textOf(payment.message));
    copyText(record.storeName, textOf(payment.storeName));

    switch (insert(record, origin).outcome) {
    case MessageStoreOutcome::Stored:
        return ApplyResult::Stored;
    case MessageStoreOutcome::AlreadyStored:
        return ApplyResult::AlreadyStored;
    case MessageStoreOutcome::Failed:
        break;
    }
    DebugTrace(u"%s", u"재입력..");
    // The same record and origin again. If another program stored the message in between, the
    // answer is AlreadyStored, not StoredOnRetry.
    switch (insert(record, origin).outcome) {
    case MessageStoreOutcome::Stored:
        return ApplyResult::StoredOnRetry;
    case MessageStoreOutcome::AlreadyStored:
        return ApplyResult::AlreadyStored;
    case MessageStoreOutcome::Failed:
        break;
    }
    return ApplyResult::Failed;
}
