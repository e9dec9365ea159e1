#include "platform/DataFolder.h"

#include "platform/ModuleDirectory.h"
#include "platform/TextConvert.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool holdsDatabase(std::u16string_view directory)
{
    struct stat status {};
    const std::string path = toUtf8(joinModulePath(directory, kDatabaseFileName));
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// HOME, or the password database's home of this user when HOME is unset or empty (a service started
// without it); empty when neither names a folder.
std::string homeFolder()
{
    std::string home = environmentValue("HOME");
    if (!home.empty())
        return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        home = found->pw_dir;
    return home;
}

std::string withoutTrailingSeparators(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

DataFolder dataFolderFor(std::u16string_view programDirectory)
{
    if (holdsDatabase(programDirectory))
        return {std::u16string(programDirectory), true};
    std::string dataHome = environmentValue("XDG_DATA_HOME");
    // The XDG rules ignore a relative path: it would name another folder from every working folder.
    if (dataHome.empty() || dataHome.front() != '/') {
        const std::string home = homeFolder();
        if (home.empty() || home.front() != '/')
            return {std::u16string(programDirectory), true};
        dataHome = withoutTrailingSeparators(home) + "/.local/share";
    }
    const std::string base = withoutTrailingSeparators(dataHome);
    return {joinModulePath(base == "/" ? std::u16string() : toUtf16(base), kDataFolderName), false};
}

const DataFolder& dataFolder()
{
    static const DataFolder decided = dataFolderFor(GetModuleDirectory());
    return decided;
}

std::u16string dataPath(std::u16string_view name) { return joinModulePath(dataFolder().path, name); }
