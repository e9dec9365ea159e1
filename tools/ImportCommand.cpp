// quillet import: the card payments of a phone's message store that data.db does not hold yet,
// stored as the book's "지난내용반영" stores them with every row checked. The same parser reads
// the messages and the same duplicate rule (store/DuplicateRule.h) decides what is stored already,
// so a payment is never stored twice by running it again.

#include "msgstore/MessageStore.h"
#include "msgstore/ReceiveTime.h"
#include "parser/CardSmsParser.h"
#include "parser/CardTypes.h"
#include "parser/current/MessageFormats.h"
#include "platform/DebugOutput.h"
#include "platform/DebugTrace.h"
#include "platform/DevicePath.h"
#include "platform/EmbeddedDatabase.h"
#include "platform/FixedText.h"
#include "platform/PhoneInbox.h"
#include "platform/TextConvert.h"
#include "store/DatabaseCheck.h"
#include "store/DuplicateRule.h"
#include "store/ExpenseDAO.h"
#include "tools/CommandRegistry.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

struct ImportOptions {
    std::string database;
    std::string volume;
    std::string formats; // empty: the option stored in data.db
    bool dryRun = false;
    bool trace = false;
};

int failWith(const std::string& message)
{
    std::fprintf(stderr, "quillet import: %s\n", message.c_str());
    return 1;
}

void printPayment(const char* state, const ExpenseRecord& record)
{
    std::printf("%s\t%s\t%s\t%s\t%d\n", state, toUtf8(textOf(record.expenseTime)).c_str(),
                toUtf8(cardTypeName(record.cardType)).c_str(), toUtf8(textOf(record.storeName)).c_str(),
                record.amount);
}

// Every accepted payment of the volume that data.db does not hold, in the store's order. Two
// messages of one payment are both kept: only data.db decides what is stored.
bool pendingPayments(const std::string& volume, ExpenseDAO& store, MessageFormats formats,
                     std::vector<ExpenseRecord>& pending, std::string& problem)
{
    InboxWriter check;
    int error = 0;
    if (!check.open(volume, error)) {
        problem = volume + ": " + edbErrorText(error);
        return false;
    }
    std::error_code pathError;
    const std::filesystem::path absolute = std::filesystem::absolute(volume, pathError);
    const std::u16string fileName = toUtf16(absolute.filename().string());
    // The module keeps 99 characters of a device path, and '\' separates device folders.
    if (pathError || fileName.size() > 98 || fileName.find(u'\\') != std::u16string::npos) {
        problem = volume + ": the file name must have at most 98 characters and no '\\' to be read as a volume";
        return false;
    }
    setDeviceRoot(toUtf16(absolute.parent_path().string()));
    const std::u16string devicePath = u"\\" + fileName;
    if (!StartDB(nullptr, devicePath.c_str())) {
        problem = volume + ": the message store could not open it";
        return false;
    }

    const CardSmsParser parser;
    const ExpenseCounter count = [&store](const ExpenseQuery& query) { return store.getExpenseDetailListCount(query); };
    OpenRecordSet();
    for (StoredMessage message{}; ReadRecord(&message); message = StoredMessage{}) {
        ExpenseRecord record{};
        if (!parseWithFormats(parser, message, record, formats))
            continue;
        // Without its time the payment's day is unknown: it stays in the phone's store.
        const std::optional<std::u16string> time = expenseTimeOfMessage(message);
        if (!time) {
            DebugTrace(u"message time '%s' unreadable: left out: %s", textOf(message.messageTime),
                       textOf(message.body));
            continue;
        }
        copyText(record.expenseTime, *time);
        if (!isAlreadyStored(record, count))
            pending.push_back(record);
    }
    CloseRecordSet();
    StopDB();
    return true;
}

int runImport(const ImportOptions& options)
{
    setDebugSink(options.trace ? standardErrorSink() : DebugSink([](std::u16string_view) {}));
    // Checked before anything is read: a file that is no data.db would otherwise list every
    // payment as failed without a word on why.
    if (const DatabaseProblem problem = databaseProblem(toUtf16(options.database)); problem != DatabaseProblem::None)
        return failWith(options.database + ": cannot be used as data.db: " + std::string(databaseProblemText(problem)));
    ExpenseDAO store(toUtf16(options.database));
    if (!store.open())
        return failWith(options.database + ": cannot open it as data.db");

    const MessageFormats formats = formatsFromName(options.formats)
                                       .value_or(store.getTodaysFormats() ? MessageFormats::Current
                                                                          : MessageFormats::Classic);
    std::vector<ExpenseRecord> pending;
    std::string problem;
    const bool read = pendingPayments(options.volume, store, formats, pending, problem);
    int status = read ? 0 : failWith(problem);
    for (const ExpenseRecord& record : pending) {
        if (options.dryRun) {
            printPayment("pending", record);
            continue;
        }
        // One retry, as the book makes; a second failure is reported, never passed over.
        if (!store.addExpense(record) && !store.addExpense(record)) {
            printPayment("failed", record);
            status = 1;
            continue;
        }
        printPayment("stored", record);
    }
    store.close();
    if (std::fflush(stdout) != 0)
        status = 1;
    return status;
}

const CommandRegistration registration([](CLI::App& app) {
    auto options = std::make_shared<ImportOptions>();
    CLI::App* import = app.add_subcommand(
        "import", "Store the card payments of a message-store volume that data.db does not hold yet");
    import->footer("Does what QuilletBook's 지난내용반영 does with every row checked: a payment counts as\n"
                   "stored when data.db holds one of the same day, card, amount and shop. Prints one line\n"
                   "per payment: stored|pending|failed, time, card, shop, amount (tab-separated).\n"
                   "The card-text formats are data.db's option (the settings' \"최신 카드문자 형식 인식\");\n"
                   "--formats current or classic chooses them for this run only.\n"
                   "Exit status: 0 when every payment was stored, 1 with a message otherwise.");
    import->add_option("--db", options->database, "the data.db to store into")->required();
    import->add_option("VOLUME", options->volume, "the message-store volume, e.g. 'My Storage/MMS/mms.edb'")
        ->required();
    import->add_flag("--dry-run", options->dryRun, "list what would be stored, store nothing");
    import->add_option("--formats", options->formats, "classic or current, for this run instead of data.db's option")
        ->check(CLI::IsMember({"classic", "current"}));
    import->add_flag("--trace", options->trace, "write the trace lines to standard error");
    import->callback([options]() { commandExitStatus() = runImport(*options); });
});

} // namespace
