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

// One line per id: "<verb>\t<id>", "missing\t<id>" or "failed\t<id>"; 1 unless every id was done.
int forEachId(const std::vector<std::int32_t>& ids, const char* verb,
              const std::function<ExpenseWrite(std::int32_t id)>& write)
{
    int status = 0;
    for (const std::int32_t id : ids) {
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

const CommandRegistration registration([](CLI::App& app) {
    auto options = std::make_shared<DataDbOptions>();
    CLI::App* trash = addDataDbCommand(
        app, "trash", "The trash (휴지통): expenses deleted by the book or by `quillet expenses delete`", *options);
    trash->require_subcommand(1);
    trash->footer("A trashed expense is left out of every list, total and summary, and the import does not\n"
                  "offer its message again. A restored expense comes back under its own id. Emptying the\n"
                  "trash deletes its expenses for good; the import may then offer their messages again.");

    trash->add_subcommand(
             "list", "CSV of the trashed expenses, newest deletion first (fromMessage: 1 when it knows its message)")
        ->callback([options] { commandExitStatus() = withDataDb("trash list", *options, listTrash); });

    auto restoreIds = std::make_shared<std::vector<std::int32_t>>();
    CLI::App* restore = trash->add_subcommand(
        "restore", "Put trashed expenses back; prints restored|missing|failed and the id, one line each");
    restore->add_option("ID", *restoreIds, "ids of trashed expenses")->required();
    restore->callback([options, restoreIds] {
        commandExitStatus() = withDataDb("trash restore", *options, [&](ExpenseDAO& store) {
            return forEachId(*restoreIds, "restored", [&store](std::int32_t id) { return store.restoreFromTrash(id); });
        });
    });

    trash->add_subcommand("empty", "Delete every trashed expense for good")->callback([options] {
        commandExitStatus() = withDataDb("trash empty", *options, [](ExpenseDAO& store) {
            return store.emptyTrash() ? 0 : commandFailure("trash empty", "the trash could not be emptied");
        });
    });
});

} // namespace

// `quillet expenses delete`, registered by the expenses command beside its listing, whose --db it takes.
void addExpensesDeleteCommand(CLI::App& expenses, const DataDbOptions& options)
{
    auto ids = std::make_shared<std::vector<std::int32_t>>();
    CLI::App* remove = expenses.add_subcommand(
        "delete", "Move expenses into the trash (the ids of --csv's id column); prints trashed|missing|failed and the id");
    remove->add_option("ID", *ids, "expense ids")->required();
    remove->callback([&options, ids] {
        commandExitStatus() = withDataDb("expenses delete", options, [&](ExpenseDAO& store) {
            return forEachId(*ids, "trashed", [&store](std::int32_t id) { return store.moveExpenseToTrash(id); });
        });
    });
}
