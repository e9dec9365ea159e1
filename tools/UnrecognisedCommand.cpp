// quillet unrecognised: the texts Quillet did not recognise (미인식 문자), as the book lists them.

#include "platform/DebugOutput.h"
#include "platform/TextConvert.h"
#include "store/DatabaseCheck.h"
#include "store/ExpenseDAO.h"
#include "store/UnrecognisedTexts.h"
#include "tools/CommandRegistry.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct UnrecognisedOptions {
    std::string database;
    bool all = false;
    bool trace = false;
};

int listUnrecognised(const UnrecognisedOptions& options)
{
    setDebugSink(commandSink(options.trace));
    if (const DatabaseProblem problem = databaseProblem(toUtf16(options.database)); problem != DatabaseProblem::None) {
        std::fprintf(stderr, "quillet unrecognised: %s: cannot be used as data.db: %s\n", options.database.c_str(),
                     std::string(databaseProblemText(problem)).c_str());
        return 1;
    }
    ExpenseDAO store(toUtf16(options.database));
    if (!store.open()) {
        std::fprintf(stderr, "quillet unrecognised: %s: cannot open it as data.db\n", options.database.c_str());
        return 1;
    }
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
        options.all);
    store.close();
    if (!read) {
        std::fprintf(stderr, "quillet unrecognised: the unrecognised texts could not be read (run with --trace to see why)\n");
        return 1;
    }
    std::fputs(out.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

const CommandRegistration registration([](CLI::App& app) {
    auto options = std::make_shared<UnrecognisedOptions>();
    CLI::App* command = app.add_subcommand(
        "unrecognised", "The texts that looked like payments but no rule took (미인식 문자), newest first");
    command->footer("One JSON line per text: time (the receive time), sender, text, reason (why the parser\n"
                    "did not take it). The watcher keeps such texts as they arrive, `quillet import` and the\n"
                    "book's import those of past messages. A text leaves the list once an expense is stored\n"
                    "from it; --all also lists those hidden with the book's \"무시\" (with \"hidden\":true).\n"
                    "Teach its layout with `quillet layouts teach`.");
    command->add_option("--db", options->database, "the data.db")->required();
    command->add_flag("--all", options->all, "also the texts hidden with 무시");
    command->add_flag("--trace", options->trace, "write the trace lines to standard error");
    command->callback([options] { commandExitStatus() = listUnrecognised(*options); });
});

} // namespace
