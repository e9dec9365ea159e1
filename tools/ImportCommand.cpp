// quillet import: the card payments of a phone's message store that data.db does not hold yet,
// stored as the book's "지난내용반영" stores them with every row checked, through the same import
// (import/PastPayments.h): a payment is never stored twice by running it again.

#include "import/PastPayments.h"
#include "import/TaughtLayoutStore.h"
#include "parser/current/MessageFormats.h"
#include "platform/DevicePath.h"
#include "platform/FixedText.h"
#include "platform/TextConvert.h"
#include "store/ExpenseDAO.h"
#include "tools/CommandRegistry.h"
#include "tools/StoreCommand.h"
#include "volume/EmbeddedDatabase.h"
#include "volume/PhoneInbox.h"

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

// cardName is the table's name of the card, or that of a card the user added for a taught layout.
void printPayment(const char* state, const ExpenseRecord& record, const std::u16string& cardName)
{
    std::printf("%s\t%s\t%s\t%s\t%d\n", state, toUtf8(textOf(record.expenseTime)).c_str(), toUtf8(cardName).c_str(),
                toUtf8(textOf(record.storeName)).c_str(), record.amount);
}

// Every accepted payment of the volume that data.db does not hold, or whose check failed, in the
// store's order.
bool pendingPayments(const std::string& volume, ExpenseDAO& store, MessageFormats formats, const TaughtLayouts& layouts,
                     std::vector<PastPayment>& pending, std::vector<UnrecognisedMessage>& unrecognised,
                     std::string& problem)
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

    std::vector<PastPayment> payments;
    const bool listed = listPastPayments(devicePath.c_str(), CardSmsParser(), formats, storedChecksOf(store), payments,
                                         layouts.empty() ? nullptr : &layouts, &unrecognised);
    if (!listed) {
        problem = volume + ": the message store could not open it";
        return false;
    }
    for (const PastPayment& payment : payments)
        if (payment.state != StoredState::Stored)
            pending.push_back(payment);
    return true;
}

// The import over an open data.db; the command's exit status.
int importInto(ExpenseDAO& store, const ImportOptions& options)
{
    const MessageFormats formats =
        formatsFromName(options.formats).value_or(formatsOfOption(store.getTodaysFormats()));
    TaughtLayouts layouts;
    if (!loadTaughtLayouts(store, layouts))
        return failWith(options.database + ": its taught layouts could not be read");
    std::vector<PastPayment> pending;
    std::vector<UnrecognisedMessage> unrecognised;
    std::string problem;
    const bool read = pendingPayments(options.volume, store, formats, layouts, pending, unrecognised, problem);
    int status = read ? 0 : failWith(problem);
    // Texts that look like payments but no rule took, for `quillet unrecognised` and the book.
    if (!options.dryRun)
        for (const UnrecognisedMessage& message : unrecognised)
            if (keepUnrecognised(store, message) == UnrecognisedAdd::Failed)
                status = failWith(options.database + ": an unrecognised text could not be kept");
    const ExpenseInserter insert = [&store](const ExpenseRecord& record, const MessageOrigin& origin) {
        return store.addExpense(record, origin, AlreadyStoredRule::MessageOrDuplicateKey);
    };
    for (const PastPayment& payment : pending) {
        const ExpenseRecord& record = payment.record;
        const std::u16string cardName = cardNameOfType(store, record.cardType);
        // Whether data.db holds it is unknown: storing it could store it twice. A later run asks again.
        if (payment.state == StoredState::CheckFailed) {
            printPayment("failed", record, cardName);
            status = 1;
            continue;
        }
        if (options.dryRun) {
            printPayment("pending", record, cardName);
            continue;
        }
        switch (applyPastPayment(record, payment.origin, insert)) {
        case ApplyResult::Stored:
        case ApplyResult::StoredOnRetry:
            printPayment("stored", record, cardName);
            break;
        // Another program (the watcher, another import) stored it after the list was read.
        case ApplyResult::AlreadyStored:
            printPayment("present", record, cardName);
            break;
        // A second failure is reported, never passed over.
        case ApplyResult::Failed:
            printPayment("failed", record, cardName);
            status = 1;
            break;
        }
    }
    return status;
}

// The data.db is checked before anything is read: a file that is no data.db would otherwise list
// every payment as failed without a word on why.
int runImport(const ImportOptions& options)
{
    return withDataDb("import", options.database, options.trace,
                      [&options](ExpenseDAO& store) { return importInto(store, options); });
}

const CommandRegistration registration([](CLI::App& app) {
    auto options = std::make_shared<ImportOptions>();
    CLI::App* import = app.add_subcommand(
        "import", "Store the card payments of a message-store volume that data.db does not hold yet");
    import->footer("Does what QuilletBook's 지난내용반영 does with every row checked: a payment counts as\n"
                   "stored when an expense of data.db, present or in the trash, came from its message\n"
                   "(sender, receive time, text), or, for expenses that do not know their message, when\n"
                   "one has the same day, card, amount and shop. Prints one line per payment:\n"
                   "stored|present|pending|failed, time, card, shop, amount (tab-separated); present\n"
                   "means another program (the watcher, another import) stored it while this one ran,\n"
                   "decided inside the write, so two imports at once store each payment once; failed\n"
                   "means the payment was not stored because storing it or checking data.db failed:\n"
                   "run again.\n"
                   "The card-text formats are data.db's option (the settings' \"최신 카드문자 형식 인식\");\n"
                   "--formats current or classic chooses them for this run only. The layouts taught\n"
                   "with `quillet layouts teach` are applied either way. Texts that look like payments\n"
                   "but no rule took are kept for `quillet unrecognised` (not with --dry-run).\n"
                   "Exit status: 0 when every payment was stored, 1 with a message otherwise.");
    options->database = programsDataDb();
    import->add_option("--db", options->database, "the data.db to store into")->capture_default_str();
    import->add_option("VOLUME", options->volume, "the message-store volume, e.g. 'My Storage/MMS/mms.edb'")
        ->required();
    import->add_flag("--dry-run", options->dryRun, "list what would be stored, store nothing");
    import->add_option("--formats", options->formats, "classic or current, for this run instead of data.db's option")
        ->check(CLI::IsMember({"classic", "current"}));
    import->add_flag("--trace", options->trace, "write the trace lines to standard error");
    import->callback([options]() { commandExitStatus() = runImport(*options); });
});

} // namespace
