#pragma once
// Whether a file can serve as data.db, and if not, what is wrong with it, told before anything is
// read or written: the book says it once at start, and `quillet import` refuses with it. The check
// only reads; it never makes, changes or repairs a file.

#include <string>
#include <string_view>

enum class DatabaseProblem {
    None,         // the file opens and holds the tables expense and configuration
    Missing,      // no file at the path
    NotAFile,     // something else is there, such as a folder
    Unreadable,   // the file cannot be opened or read (permissions, a broken disk)
    NotADatabase, // the file is no SQLite database
    NoTables,     // a SQLite database without the tables expense and configuration
};

// The problem of the file at path; None when it can serve as data.db.
DatabaseProblem databaseProblem(const std::u16string& path);

// The problem in words for the command line ("no such file", ...); empty for None.
std::string_view databaseProblemText(DatabaseProblem problem);
