// quillet expenses delete and quillet trash: moving expenses into the trash (휴지통), listing it,
// restoring from it and emptying it, through the same store operations the book uses. Ids are
// those of the `id` column of `quillet expenses --csv`.

#include "parser/CardTypes.h"
#include "platform/DebugOutput.h"
#include "platform/FixedText.h"
#include "platform/TextConvert.h"
#include "store/DatabaseCheck.h"
#include "store/ExpenseDAO.h"
#include "store/UserCards.h"
#include "tools/CommandRegistry.h"
#include "tools/StoreCommand.h"
#include "tools/Csv.h"
#include "tools/TrashCommand.h"

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TrashOptions {
    std::string database;
    std::vector<std::int32_t> ids;
    bool trace = false;
};

int withStore(const char* command, const TrashOptions& options, const std::function<int(ExpenseDAO&)>& work)
{
    return withDataDb(command, options.database, options.trace, work);
}

// One line per id: "<verb>\t<id>", "missing\t<id>" or "failed\t<id>"; 1 unless every id was done.
int forEachId(const TrashOptions& options, const char* verb,
              const std::function<ExpenseWrite(std::int32_t id)>& write)
{
    int status = 0;
    for (const std::int32_t id : options.ids) {
        const ExpenseWrite result = write(id);
        const char* word = result == ExpenseWrite::Done ? verb : result == ExpenseWrite::NotFound ? "missing" : "failed";
        std::printf("%s\t%d\n", word, id);
        if (result != ExpenseWrite::Done)
            status = 1;
    }
    return status;
}

int listTrash(ExpenseDAO& store)
{
    std::string text = csvRecord({"id", "deletedAt", "expenseTime", "cardType", "cardName", "expenseType", "amount",
                                  "storeName", "fromMessage"});
    // The cards the user added for taught layouts, named before the trash is read.
    std::map<std::int32_t, std::u16string> userCards;
    UserCards(store).list([&userCards](const UserCard& card) { userCards.emplace(card.cardType, card.name); });
    const bool read = store.getTrashList([&text, &userCards](const TrashRow& row) {
        const ExpenseRecord& r = row.record;
        const auto user = userCards.find(r.cardType);
        const std::u16string_view cardName = user != userCards.end() ? user->second : cardTypeName(r.cardType);
        text += csvRecord({std::to_string(r.id), toUtf8(row.deletedAt), toUtf8(textOf(r.expenseTime)),
                           std::to_string(r.cardType), toUtf8(cardName),
                           std::to_string(r.expenseType), std::to_string(r.amount),
                           spreadsheetText(toUtf8(textOf(r.storeName))), row.hasOrigin ? "1" : "0"});
    });
    if (!read)
        return commandFailure("trash list", "the trash could not be read (run with --trace to see why)");
    std::fputs(text.c_str(), stdout);
    return 0;
}

void addCommonOptions(CLI::App& command, TrashOptions& options)
{
    command.add_option("--db", options.database, "the data.db")->required();
    command.add_flag("--trace", options.trace, "write the trace lines to standard error");
}

const CommandRegistration registration([](CLI::App& app) {
    CLI::App* trash = app.add_subcommand(
        "trash", "The trash (휴지통): expenses deleted by the book or by `quillet expenses delete`");
    trash->require_subcommand(1);
    trash->footer("A trashed expense is left out of every list, total and summary, and the import does not\n"
                  "offer its message again. A restored expense comes back under its own id. Emptying the\n"
                  "trash deletes its expenses for good; the import may then offer their messages again.");

    auto listOptions = std::make_shared<TrashOptions>();
    CLI::App* list = trash->add_subcommand(
        "list", "CSV of the trashed expenses, newest deletion first (fromMessage: 1 when it knows its message)");
    addCommonOptions(*list, *listOptions);
    list->callback([listOptions] {
        commandExitStatus() = withStore("trash list", *listOptions, [](ExpenseDAO& store) { return listTrash(store); });
    });

    auto restoreOptions = std::make_shared<TrashOptions>();
    CLI::App* restore = trash->add_subcommand(
        "restore", "Put trashed expenses back; prints restored|missing|failed and the id, one line each");
    addCommonOptions(*restore, *restoreOptions);
    restore->add_option("ID", restoreOptions->ids, "ids of trashed expenses")->required();
    restore->callback([restoreOptions] {
        commandExitStatus() = withStore("trash restore", *restoreOptions, [&](ExpenseDAO& store) {
            return forEachId(*restoreOptions, "restored", [&store](std::int32_t id) { return store.restoreFromTrash(id); });
        });
    });

    auto emptyOptions = std::make_shared<TrashOptions>();
    CLI::App* empty = trash->add_subcommand("empty", "Delete every trashed expense for good");
    addCommonOptions(*empty, *emptyOptions);
    empty->callback([emptyOptions] {
        commandExitStatus() = withStore("trash empty", *emptyOptions, [](ExpenseDAO& store) {
            return store.emptyTrash() ? 0 : commandFailure("trash empty", "the trash could not be emptied");
        });
    });
});

} // namespace

// `quillet expenses delete`, registered by the expenses command beside its listing.
void addExpensesDeleteCommand(CLI::App& expenses)
{
    auto options = std::make_shared<TrashOptions>();
    CLI::App* remove = expenses.add_subcommand(
        "delete", "Move expenses into the trash (the ids of --csv's id column); prints trashed|missing|failed and the id");
    addCommonOptions(*remove, *options);
    remove->add_option("ID", options->ids, "expense ids")->required();
    remove->callback([options] {
        commandExitStatus() = withStore("expenses delete", *options, [&](ExpenseDAO& store) {
            return forEachId(*options, "trashed", [&store](std::int32_t id) { return store.moveExpenseToTrash(id); });
        });
    });
}
