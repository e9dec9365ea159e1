#include "store/DatabaseSchema.h"

#include "platform/PrivateFiles.h"
#include "platform/TextConvert.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Runs the schema on the new, empty file; false with the library's message on failure.
bool applySchema(const std::u16string& path, std::string& error)
{
    sqlite3* db = nullptr;
    bool applied = sqlite3_open16(path.c_str(), &db) == SQLITE_OK;
    char* message = nullptr;
    if (applied)
        applied = sqlite3_exec(db, databaseSchemaText().data(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!applied)
        error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    if (sqlite3_close(db) != SQLITE_OK && applied) {
        error = sqlite3_errmsg(db);
        applied = false;
    }
    return applied;
}

} // namespace

bool createDatabase(const std::u16string& path, std::string& error)
{
    const std::string fileName = toUtf8(path);
    if (fileName.empty() || path.find(u'\0') != std::u16string::npos) {
        error = "no file name given";
        return false;
    }
    // Claim the name atomically: of two makers, or a maker and a user's copy arriving at the same
    // moment, only one wins, and an existing file is never opened for writing. SQLite takes an
    // empty file as an empty database.
    // Private to the user: data.db holds every card text the phone received.
    const int fd = createPrivateFile(fileName, O_WRONLY);
    if (fd < 0) {
        error = errno == EEXIST ? fileName + " already exists; it is left as it is"
                                : fileName + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);

    std::string reason;
    if (!applySchema(path, reason)) {
        ::unlink(fileName.c_str());
        ::unlink((fileName + "-journal").c_str());
        error = fileName + ": " + reason;
        return false;
    }
    return true;
}
