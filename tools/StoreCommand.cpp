#include "tools/StoreCommand.h"

#include "platform/DebugOutput.h"
#include "platform/TextConvert.h"
#include "store/DataFolderSetup.h"
#include "store/DatabaseCheck.h"
#include "store/DatabaseLocation.h"
#include "store/ExpenseDAO.h"

#include <cstdio>

CLI::App* addDataDbCommand(CLI::App& app, const std::string& name, const std::string& description,
                           DataDbOptions& options)
{
    CLI::App* command = app.add_subcommand(name, description);
    options.database = programsDataDb();
    command->add_option("--db", options.database, "the data.db (before or after the subcommand)")->capture_default_str();
    command->add_flag("--trace", options.trace, "write the trace lines to standard error");
    // Inherited by the subcommands added from here on.
    command->fallthrough();
    return command;
}

std::string programsDataDb() { return toUtf8(programsDatabasePath()); }

void readyProgramsDataDb(const std::string& command, const std::string& database)
{
    if (database != programsDataDb())
        return;
    std::string problem;
    if (!prepareDataFolder(dataFolder(), problem))
        std::fprintf(stderr, "quillet %s: %s\n", command.c_str(), problem.c_str());
}

int commandFailure(const std::string& command, const std::string& message)
{
    std::fprintf(stderr, "quillet %s: %s\n", command.c_str(), message.c_str());
    return 1;
}

std::string cannotBeUsedAsDataDb(const std::string& database, DatabaseProblem problem)
{
    return database + ": cannot be used as data.db: " + std::string(databaseProblemText(problem));
}

int withDataDb(const std::string& command, const DataDbOptions& options, const std::function<int(ExpenseDAO&)>& work)
{
    return withDataDb({command, options.database, options.trace}, work);
}

int withDataDb(const std::string& command, const std::string& database, bool trace,
               const std::function<int(ExpenseDAO&)>& work)
{
    return withDataDb({command, database, trace}, work);
}

int withDataDb(const DataDbUse& use, const std::function<int(ExpenseDAO&)>& work)
{
    setDebugSink(commandSink(use.trace));
    const std::u16string path = toUtf16(use.database);
    // Converted with replacements, the name would be another file's.
    if (toUtf8(path) != use.database)
        return commandFailure(use.command, "the database path is not valid UTF-8");
    if (use.readyProgramsFolder)
        readyProgramsDataDb(use.command, use.database);
    if (const DatabaseProblem problem = databaseProblem(path); problem != DatabaseProblem::None)
        return commandFailure(use.command, use.wording(use.database, problem));
    ExpenseDAO store(path);
    if (!store.open())
        return commandFailure(use.command, use.database + ": cannot open it as data.db");
    const int status = work(store);
    store.close();
    return std::fflush(stdout) == 0 ? status : 1;
}
