#pragma once
// What the watcher does, without its window: the start-up routine (open data.db, read the
// configuration, start the message store for the configured phone model with the window to
// notify) and the new-record handler (read the new message, parse it with the taught layouts, store
// the expense, or keep it as unrecognised when it looks like spending, restart the book when the
// configuration asks for it, release the notification). Every step writes the
// trace lines the watcher has always written.

#include "import/TaughtLayoutStore.h"
#include "parser/CardSmsParser.h"
#include "parser/current/MessageFormats.h"
#include "platform/WindowMessages.h"
#include "store/ExpenseDAO.h"
#include "store/StoreRecords.h"
#include "volume/EmbeddedDatabase.h"

#include <string>

class WatcherPipeline {
public:
    // Over data.db beside the program.
    WatcherPipeline() = default;
    // Over another data.db (tests).
    explicit WatcherPipeline(std::u16string databasePath);

    // The start-up routine. A store that does not open, or a message store that does not start, is
    // not acted on: the watcher then idles. A deviceType outside the device table starts no
    // message store and says so in a trace.
    void startUp(WindowHandle window);

    // The handler of message 1021, given the message's notification; releases it in every case.
    void handleNotification(EdbNotification* notification);

private:
    // The message as read once where it entered (msgstore/ReceivedMessage.h).
    void storeCardMessage(const ReceivedMessage& message);
    ConfigurationRecord readConfiguration();

    CardSmsParser parser_;
    ExpenseDAO store_;
    StoredLayouts layouts_;
};
