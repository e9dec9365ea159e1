#pragma once
// Runs SQL on a SQLite file as an outside writer would (a sqlite3 shell): its own connection, opened
// for the statements and closed at once.

#include <sqlite3.h>

#include <filesystem>
#include <string>

// Whether the file opened and every statement ran; a missing file is made, as the shell makes it.
inline bool executeSql(const std::filesystem::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    const bool ran = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                     sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ran;
}
