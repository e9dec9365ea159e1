#include "store/DatabaseLocation.h"

#include "platform/ModuleDirectory.h"

std::u16string databasePathIn(std::u16string_view directory)
{
    return joinModulePath(directory, kDatabaseFileName);
}

std::u16string programsDatabasePath() { return databasePathIn(dataFolder().path); }
