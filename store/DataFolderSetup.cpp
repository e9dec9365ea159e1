#include "store/DataFolderSetup.h"

#include "platform/ModuleDirectory.h"
#include "platform/PrivateFiles.h"
#include "platform/TextConvert.h"
#include "store/DatabaseLocation.h"
#include "store/DatabaseSchema.h"
#include "store/ExpenseDAO.h"
#include "volume/PhoneInbox.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

// Makes the file at path through make(partPath) under a name of this process's own beside it, then
// gives it its name unless another program did so first (then that one's file stays). The
// partial file is removed either way.
bool makeWholeThenLink(const std::string& path, const std::function<bool(const std::string&)>& make,
                       std::string& error)
{
    const std::filesystem::path target(path);
    const std::string part =
        (target.parent_path() / ("." + target.filename().string() + "-" + std::to_string(::getpid()) + "-part")).string();
    // Left by an earlier process of the same number that ended half-way: it was never linked.
    ::unlink(part.c_str());
    if (!make(part)) {
        ::unlink(part.c_str());
        return false;
    }
    const bool linked = ::link(part.c_str(), path.c_str()) == 0 || errno == EEXIST;
    const int linkError = errno;
    ::unlink(part.c_str());
    if (!linked)
        error = path + ": " + std::strerror(linkError);
    return linked;
}

bool exists(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

} // namespace

bool createNewDatabase(const std::u16string& path, std::string& error)
{
    if (!createDatabase(path, error))
        return false;
    bool todaysOn = false;
    {
        ExpenseDAO store(path);
        todaysOn = store.open() && store.modifyTodaysFormats(true);
        store.close();
    }
    if (!todaysOn) {
        std::error_code ignored;
        std::filesystem::remove(toUtf8(path), ignored);
        error = toUtf8(path) + ": the option of today's card texts could not be stored";
        return false;
    }
    return true;
}

bool prepareDataFolder(const DataFolder& folder, std::string& error)
{
    if (folder.besideProgram)
        return true;
    const std::string database = toUtf8(databasePathIn(folder.path));
    const std::string phoneStore = toUtf8(joinModulePath(folder.path, kNewPhoneStorePath));
    std::error_code folderError;
    const std::filesystem::path storeFolder = std::filesystem::path(phoneStore).parent_path();
    if (!makePrivateFolders(storeFolder, folderError)) {
        error = storeFolder.string() + ": cannot make the folder (" + folderError.message() + ")";
        return false;
    }
    if (!exists(database) &&
        !makeWholeThenLink(
            database, [&](const std::string& part) { return createNewDatabase(toUtf16(part), error); }, error))
        return false;
    if (!exists(phoneStore) && !makeWholeThenLink(
                                   phoneStore,
                                   [&](const std::string& part) {
                                       int volumeError = 0;
                                       if (createInboxVolume(part, volumeError))
                                           return true;
                                       error = phoneStore + ": cannot make the phone store (" +
                                               std::strerror(volumeError) + ")";
                                       return false;
                                   },
                                   error))
        return false;
    return true;
}
