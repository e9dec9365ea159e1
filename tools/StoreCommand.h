#pragma once
// What the commands over data.db share: their --db and --trace, opening data.db for the command,
// and saying a failure.

#include "store/DatabaseCheck.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <string>

class ExpenseDAO;

// The options every command over data.db takes.
struct DataDbOptions {
    std::string database;
    bool trace = false;
};

// `quillet NAME`, a command over data.db: it takes --db PATH and --trace, and so does
// every subcommand added to it afterwards, at any depth, after its own name:
// `quillet trash --db data.db list` and `quillet trash list --db data.db` are the same command.
// The subcommands hand the options they do not know to it (CLI11's fallthrough, which they
// inherit), so a new subcommand takes them by being added under it. Without --db the command works
// on the programs' own data.db (programsDataDb()).
CLI::App* addDataDbCommand(CLI::App& app, const std::string& name, const std::string& description,
                           DataDbOptions& options);

// The data.db QuilletBook and QuilletWatch use (platform/DataFolder.h), for a --db not given.
std::string programsDataDb();

// When database is the programs' own data.db, makes its data folder ready as a program does on its
// start (store/DataFolderSetup.h), so that a command run before the book finds the same new file;
// a folder that cannot be made is said on stderr, and the command then meets the missing file as
// it meets any other.
void readyProgramsDataDb(const std::string& command, const std::string& database);

// "quillet COMMAND: MESSAGE" on stderr; the exit status 1.
int commandFailure(const std::string& command, const std::string& message);

// What a command says of a data.db it cannot use, after "quillet COMMAND: ".
using DataDbProblemWording = std::function<std::string(const std::string& database, DatabaseProblem problem)>;

// "PATH: cannot be used as data.db: REASON".
std::string cannotBeUsedAsDataDb(const std::string& database, DatabaseProblem problem);

// How a command uses data.db.
struct DataDbUse {
    std::string command; // as in "quillet COMMAND: ..."
    std::string database;
    bool trace = false;
    // A command that only reads (`db check`) meets a missing programs' data.db as missing rather
    // than making the data folder as a program does on its first start.
    bool readyProgramsFolder = true;
    DataDbProblemWording wording = cannotBeUsedAsDataDb;
};

// The one way a command opens data.db: the programs' own data folder made ready when it is theirs,
// a path that is not valid UTF-8 or a file that is no data.db refused without touching it (the
// store would otherwise make a new, empty database under a missing name), the store's trace shown
// when asked, and work run over it. The command's exit status, 1 also when standard output could
// not be written.
int withDataDb(const DataDbUse& use, const std::function<int(ExpenseDAO&)>& work);
int withDataDb(const std::string& command, const DataDbOptions& options, const std::function<int(ExpenseDAO&)>& work);
int withDataDb(const std::string& command, const std::string& database, bool trace,
               const std::function<int(ExpenseDAO&)>& work);
