#pragma once
// The schema of data.db (store/schema.sql, built into the program) and the making of a new file
// from it. A data.db is made only by `quillet db init`, the build through it, and a program's first
// start in the user's data folder (store/DataFolderSetup.h); a program never makes one beside itself.

#include <string>
#include <string_view>

// The text of store/schema.sql.
std::string_view databaseSchemaText();

// Makes a new data.db at path from the schema. Refuses a path where any file already exists: an
// existing data.db holds someone's expenses. On failure nothing is left behind and error says why.
bool createDatabase(const std::u16string& path, std::string& error);
