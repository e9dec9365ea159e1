#pragma once
// Reads the message that a record-created notification names.
//
// The message store's own read gives the first record in its order, the newest. When messages
// arrive faster than the watcher handles their notifications (a burst, or a watcher busy for a
// moment), the newest record is not the one an older notification announces: storing "the newest"
// for each notification would store the last message several times and lose the others. So the
// watcher first asks whether the announced record is still the newest (then the message store's
// own read is right), and otherwise looks the record up by the identifier the notification
// carries, through a session of its own on the same volume, in the same newest-first order.

#include "parser/StoredMessage.h"
#include "platform/EmbeddedDatabase.h"

#include <string_view>

class NotifiedMessageReader {
public:
    NotifiedMessageReader() = default;
    ~NotifiedMessageReader();
    NotifiedMessageReader(const NotifiedMessageReader&) = delete;
    NotifiedMessageReader& operator=(const NotifiedMessageReader&) = delete;

    // Opens the inbox of the volume at a device path (the one StartDB was given) without asking for
    // notifications. false when the volume or its inbox cannot be opened.
    bool open(std::u16string_view volumePath);

    // true when the record with that identifier is the first in the message store's order now.
    bool isNewest(EdbRecordId record);

    // Fills message from the record with that identifier, as the message store fills it. false when
    // the reader is not open or the record is not there (deleted meanwhile); message is then left.
    bool read(EdbRecordId record, StoredMessage& message);

private:
    void close();

    EdbHandle session_ = kEdbInvalidHandle;
    EdbHandle database_ = kEdbInvalidHandle;
};
