#pragma once
// Where the programs find data.db: in the data folder (platform/DataFolder.h), beside their own
// program file or in the user's data folder, so that the watcher, the book and `quillet` share one
// file.

#include "platform/DataFolder.h"

#include <string>
#include <string_view>

// directory + separator + "data.db"; the root directory (empty text) gives "/data.db".
std::u16string databasePathIn(std::u16string_view directory);

// The data.db of the running program's data folder.
std::u16string programsDatabasePath();
