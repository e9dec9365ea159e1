#pragma once
// Keeping the texts no rule took (store/UnrecognisedTexts.h): the watcher for each new message, the
// import for the past ones. One function decides, so a message counts as unrecognised by the same
// rule whichever route brought it.

#include "msgstore/ReceivedMessage.h"
#include "parser/current/MessageFormats.h"
#include "store/ExpenseDAO.h"
#include "store/MessageOrigin.h"
#include "store/UnrecognisedTexts.h"

#include <optional>
#include <string>

// A message the parser did not take that looks like spending (parser/taught/SpendingLook.h).
struct UnrecognisedMessage {
    MessageOrigin origin;
    std::u16string text;
    std::u16string reason;
};

// The message as unrecognised when it looks like spending; nothing otherwise. outcome is what
// parseWithFormats said of it.
std::optional<UnrecognisedMessage> unrecognisedMessageOf(const ReceivedMessage& message, const ParseOutcome& outcome,
                                                         MessageFormats formats);

// Keeps it in data.db (UnrecognisedTexts::add).
UnrecognisedAdd keepUnrecognised(ExpenseDAO& store, const UnrecognisedMessage& message);
