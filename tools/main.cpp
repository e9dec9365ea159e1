#include "tools/CommandRegistry.h"

#include <sqlite3.h>

#include <cstdio>

std::vector<CommandSetup>& registeredCommands()
{
    static std::vector<CommandSetup> commands;
    return commands;
}

int& commandExitStatus()
{
    static int status = 0;
    return status;
}

int main(int argc, char** argv)
{
    // Nothing in this program reads SQLite's memory statistics; keeping them costs a lock and two
    // counters on every allocation, a large share of a phone sync's time. Set before SQLite starts.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    CLI::App app{"quillet: the command-line companion of QuilletWatch and QuilletBook.\n"
                 "It checks card messages against the parser, makes and reads data.db, and plays\n"
                 "the phone's side of the message store."};
    app.require_subcommand(1);
    for (const CommandSetup& setup : registeredCommands())
        setup(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 prints the message (or the help) and picks a status per kind of mistake; scripts
        // get the one status every command gives for a failure.
        return app.exit(error) == 0 ? 0 : 1;
    }
    return commandExitStatus();
}
