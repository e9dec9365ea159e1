#include "store/DatabaseCheck.h"

#include "platform/TextConvert.h"
#include "store/BusyWait.h"

#include <sqlite3.h>

#include <filesystem>

namespace {

// Reads the schema through a read-only connection; SQLite reads the file only at the first
// statement, so that is where a file that is not a database shows.
DatabaseProblem problemOfTheContents(const std::string& fileName)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(fileName.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return DatabaseProblem::Unreadable;
    }
    // A program storing at this moment holds the file's lock for a few milliseconds.
    waitForOtherPrograms(db);
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(db,
                                    "select count(*) from sqlite_master where type = 'table' and "
                                    "name in ('expense', 'configuration')",
                                    -1, &statement, nullptr);
    int tables = 0;
    if (result == SQLITE_OK) {
        result = sqlite3_step(statement);
        if (result == SQLITE_ROW)
            tables = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);

    if (result == SQLITE_ROW)
        return tables == 2 ? DatabaseProblem::None : DatabaseProblem::NoTables;
    if (result == SQLITE_NOTADB)
        return DatabaseProblem::NotADatabase;
    return DatabaseProblem::Unreadable;
}

} // namespace

DatabaseProblem databaseProblem(const std::u16string& path)
{
    const std::string fileName = toUtf8(path);
    if (path.empty() || toUtf16(fileName) != path)
        return DatabaseProblem::Missing;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(fileName, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return DatabaseProblem::Missing;
    if (error)
        return DatabaseProblem::Unreadable;
    if (status.type() != std::filesystem::file_type::regular)
        return DatabaseProblem::NotAFile;
    return problemOfTheContents(fileName);
}

std::string_view databaseProblemText(DatabaseProblem problem)
{
    switch (problem) {
    case DatabaseProblem::None:
        return {};
    case DatabaseProblem::Missing:
        return "no such file";
    case DatabaseProblem::NotAFile:
        return "not a file";
    case DatabaseProblem::Unreadable:
        return "the file cannot be read";
    case DatabaseProblem::NotADatabase:
        return "not a database";
    case DatabaseProblem::NoTables:
        return "a database without the tables expense and configuration";
    }
    return "unknown problem";
}
