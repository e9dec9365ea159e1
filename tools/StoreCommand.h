#pragma once
// What the commands over data.db share: opening it for the command, and saying a failure.

#include <functional>
#include <string>

class ExpenseDAO;

// "quillet COMMAND: MESSAGE" on stderr; the exit status 1.
int commandFailure(const std::string& command, const std::string& message);

// Opens data.db for the command (refusing a file that is no data.db, without touching it), the
// store's trace shown when asked, and runs work over it; the command's exit status, 1 also when
// standard output could not be written.
int withDataDb(const std::string& command, const std::string& database, bool trace,
               const std::function<int(ExpenseDAO&)>& work);
