// quillet db init PATH: a new data.db from the schema built into the program.

#include "platform/TextConvert.h"
#include "store/DatabaseSchema.h"
#include "tools/CommandRegistry.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

int initDatabase(const std::string& path)
{
    const std::u16string widePath = toUtf16(path);
    if (toUtf8(widePath) != path) {
        std::fprintf(stderr, "quillet db init: the path is not valid UTF-8\n");
        return 1;
    }
    std::string error;
    if (!createDatabase(widePath, error)) {
        std::fprintf(stderr, "quillet db init: %s\n", error.c_str());
        return 1;
    }
    std::printf("made %s\n", path.c_str());
    return 0;
}

const CommandRegistration registration([](CLI::App& app) {
    CLI::App* db = app.add_subcommand("db", "Make data.db");
    db->require_subcommand(1);
    CLI::App* init = db->add_subcommand(
        "init", "Make a new data.db (tables expense and configuration with its one row) at PATH.\n"
                "An existing file is never touched: the command then fails.");
    auto path = std::make_shared<std::string>();
    init->add_option("PATH", *path, "the file to make")->required();
    init->callback([path] { commandExitStatus() = initDatabase(*path); });
});

} // namespace
