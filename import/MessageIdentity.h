#pragma once
// The origin an expense records for the message-store message it was read from (store/MessageOrigin.h).
// Every path that stores an expense from the message store (the watcher, the book's import,
// `quillet import`) takes it from here, so that one message has one origin whichever path took it.

#include "msgstore/ReceivedMessage.h"
#include "store/MessageOrigin.h"

// The message's key (msgstore/ReceivedMessage.h): sender trimmed; receive time as data.db keeps
// times (YYYY-MM-DD HH:MM:SS), or the store's own text when it is no real time; the digest of the
// whole body.
MessageOrigin originOfMessage(const ReceivedMessage& message);
