// quillet unrecognised: the texts Quillet did not recognise (미인식 문자), as the book lists them.

#include "platform/TextConvert.h"
#include "store/ExpenseDAO.h"
#include "store/UnrecognisedTexts.h"
#include "tools/CommandRegistry.h"
#include "tools/StoreCommand.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// --db and --trace come with the command (DataDbOptions).
struct UnrecognisedOptions : DataDbOptions {
    bool all = false;
};

int listUnrecognised(ExpenseDAO& store, bool all)
{
    std::string out;
    const bool read = UnrecognisedTexts(store).list(
        [&out](const UnrecognisedText& row) {
            nlohmann::ordered_json line = {{"time", toUtf8(row.receivedAt)},
                                           {"sender", toUtf8(row.sender)},
                                           {"text", toUtf8(row.text)},
                                           {"reason", toUtf8(row.reason)}};
            if (row.hidden)
                line["hidden"] = true;
            out += line.dump() + '\n';
        },
        all);
    if (!read)
        return commandFailure("unrecognised", "the unrecognised texts could not be read (run with --trace to see why)");
    std::fputs(out.c_str(), stdout);
    return 0;
}

const CommandRegistration registration([](CLI::App& app) {
    auto options = std::make_shared<UnrecognisedOptions>();
    CLI::App* command = addDataDbCommand(
        app, "unrecognised", "The texts that looked like payments but no rule took (미인식 문자), newest first", *options);
    command->footer("One JSON line per text: time (the receive time), sender, text, reason (why the parser\n"
                    "did not take it). The watcher keeps such texts as they arrive, `quillet import` and the\n"
                    "book's import those of past messages. A text leaves the list once an expense is stored\n"
                    "from it; --all also lists those hidden with the book's \"무시\" (with \"hidden\":true).\n"
                    "Teach its layout with `quillet layouts teach`.");
    command->add_flag("--all", options->all, "also the texts hidden with 무시");
    command->callback([options] {
        commandExitStatus() = withDataDb("unrecognised", *options,
                                         [&](ExpenseDAO& store) { return listUnrecognised(store, options->all); });
    });
});

} // namespace
