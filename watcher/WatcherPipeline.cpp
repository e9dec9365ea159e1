#include "watcher/WatcherPipeline.h"

#include "companion/CompanionProcess.h"
#include "import/MessageIdentity.h"
#include "import/UnrecognisedMessages.h"
#include "msgstore/DeviceTable.h"
#include "msgstore/MessageStore.h"
#include "platform/DebugTrace.h"
#include "platform/FixedText.h"
#include "platform/ReceiveTime.h"
#include "platform/ShowMode.h"

namespace {

// The message's receive time as data.db keeps it. A message whose time the store could not read
// has just arrived: the time it is handled stands in, so the expense shows in the lists.
std::u16string expenseTimeOf(const ReceivedMessage& message)
{
    if (const std::optional<std::u16string>& received = message.receivedAt())
        return *received;
    std::u16string now = expenseTimeNow();
    DebugTrace(u"message time '%s' unreadable: stored with the time it was handled, %s", message.storeTime(), now);
    return now;
}

} // namespace

WatcherPipeline::WatcherPipeline(std::u16string databasePath) : store_(std::move(databasePath)) {}

ConfigurationRecord WatcherPipeline::readConfiguration()
{
    ConfigurationRecord configuration = kDefaultConfiguration;
    store_.getConfiguration(configuration);
    return configuration;
}

void WatcherPipeline::startUp(WindowHandle window)
{
    store_.open();
    const ConfigurationRecord configuration = readConfiguration();
    const DeviceModel* device = deviceModelAt(configuration.deviceType);
    if (!device) {
        DebugTrace(u"deviceType %d is not in the device table: no message store started",
                   configuration.deviceType);
        return;
    }
    StartDB(window, device->volumePath);
}

void WatcherPipeline::handleNotification(EdbNotification* notification)
{
    if (GetNotificationType(notification) == static_cast<int>(kEdbRecordCreated)) {
        DebugTrace(u"DB_CEOID_CREATED");
        // The announced message, not the newest: when messages come faster than they are handled,
        // the newest is not the one this notification announces.
        OpenNotifiedRecord();
        StoredMessage record{};
        if (ReadRecord(&record) == 1)
            storeCardMessage(ReceivedMessage(record));
        CloseRecordSet();
    }
    FreeNotification();
}

void WatcherPipeline::storeCardMessage(const ReceivedMessage& message)
{
    // The option is read with the configuration for every message, so that turning it on or off
    // in the book holds from the next message on, without restarting the watcher.
    const MessageFormats formats = formatsOfOption(store_.getTodaysFormats());
    // The taught layouts are read again only when the book or `quillet layouts` changed data.db.
    const TaughtLayouts& layouts = layouts_.current(store_);
    ExpenseRecord record{};
    ParseOutcome outcome;
    if (!parseWithFormats(parser_, message, record, formats, &outcome, layouts.empty() ? nullptr : &layouts)) {
        // No payment of the user's is lost unseen: a text that looks like one is kept for the book.
        if (const std::optional<UnrecognisedMessage> unrecognised = unrecognisedMessageOf(message, outcome, formats))
            keepUnrecognised(store_, *unrecognised);
        return;
    }
    if (outcome.acceptedBy == AcceptedBy::Taught)
        DebugTrace(u"taught layout: %s", outcome.layoutName);
    DebugTrace(u"--------------------------------------");
    DebugTrace(u"%s: %d\r\n", u"CardType", record.cardType);
    DebugTrace(u"%s: %d\r\n", u"ExpenseType", record.expenseType);
    DebugTrace(u"%s: %d\r\n", u"Amount", record.amount);
    DebugTrace(u"%s: %s\r\n", u"Message", textOf(record.message));

    copyText(record.expenseTime, expenseTimeOf(message));
    DebugTrace(u"%s: %s\r\n", u"expenseTime", textOf(record.expenseTime));

    // With the message it came from, so that the import never offers this message again, whatever
    // the user corrects in the expense. An import running at the same moment may have stored it
    // first: then nothing new is in data.db and the book need not be restarted for it.
    if (store_.addExpense(record, originOfMessage(message), AlreadyStoredRule::MessageOnly).outcome ==
        MessageStoreOutcome::AlreadyStored)
        return;

    if (readConfiguration().autoRunType == 0) {
        StopProcess(kBookExeName);
        StartProcess(kBookExeName, kShowModeNormal);
    }
}
