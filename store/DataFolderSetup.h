#pragma once
// The user's data folder made ready on a program's first start there, and the new data.db every
// maker makes (`quillet db init`, that first start, the build through `quillet db init`).

#include "platform/DataFolder.h"

#include <string>

// A new data.db at path: the schema (store/DatabaseSchema.h) with today's card texts on, since every
// issuer sends them now and a user who never found the setting would see every text left
// unrecognised. Refuses a path where any file exists; on failure nothing is left behind and error
// says why.
bool createNewDatabase(const std::u16string& path, std::string& error);

// When the folder is the user's data folder (not beside the program): makes it and the missing
// folders above it (0700), then data.db and the phone store (kNewPhoneStorePath) when they are
// missing (0600). A file that exists is never touched, nor is a folder beside the program. Each
// new file is made whole under a name of this process's own and then linked to its name, so that
// two programs starting at once end with one data.db, and neither ever opens a half-made one.
// false with error set when something could not be made.
bool prepareDataFolder(const DataFolder& folder, std::string& error);
