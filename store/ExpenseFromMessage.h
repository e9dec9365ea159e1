#pragma once
// What storing an expense read from a message did. Whether the message is already stored is decided
// inside the write (one BEGIN IMMEDIATE transaction), so that two programs storing the same message
// at the same moment end with one expense: a list built earlier is only a proposal.

#include <cstdint>

// Which expenses stand for the message besides one that came from it (present or in the trash).
enum class AlreadyStoredRule {
    // Only the message's identity. The watcher's road: a message announced as new is a new payment,
    // even when an expense typed by hand has the same day, card, amount and shop.
    MessageOnly,
    // The identity, and for expenses that do not know their message the day/card/amount/shop rule
    // (store/DuplicateRule.h): the import's road, over messages the phone may have held for years.
    MessageOrDuplicateKey,
};

enum class MessageStoreOutcome {
    Stored,
    AlreadyStored, // nothing written: an expense present or in the trash stands for the message
    Failed,        // nothing written (the error block says why)
};

struct MessageStoreResult {
    MessageStoreOutcome outcome = MessageStoreOutcome::Failed;
    std::int32_t expenseId = 0; // the new expense's id when Stored
};
