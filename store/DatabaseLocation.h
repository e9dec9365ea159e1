#pragma once
// Where the programs find data.db: beside their own program file, so that the watcher and the
// book, started from one directory, share one file.

#include <string>
#include <string_view>

inline constexpr std::u16string_view kDatabaseFileName = u"data.db";

// directory + separator + "data.db"; the root directory (empty text) gives "/data.db".
std::u16string databasePathIn(std::u16string_view directory);
