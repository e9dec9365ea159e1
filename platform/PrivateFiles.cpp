#include "platform/PrivateFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kPrivateFile = S_IRUSR | S_IWUSR;
constexpr mode_t kPrivateFolder = S_IRWXU;

} // namespace

int createPrivateFile(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_CLOEXEC | flags, kPrivateFile);
    if (fd < 0)
        return -1;
    // The umask may have taken away the user's own rights (umask 0277 leaves 0400): set them exactly.
    if (::fchmod(fd, kPrivateFile) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(path.c_str());
        errno = error;
        return -1;
    }
    return fd;
}

bool makePrivateFolders(const std::filesystem::path& folder, std::error_code& error)
{
    error.clear();
    if (folder.empty() || std::filesystem::is_directory(folder, error))
        return !error;
    error.clear();
    const std::filesystem::path parent = folder.parent_path();
    if (parent != folder && !makePrivateFolders(parent, error))
        return false;
    if (::mkdir(folder.c_str(), kPrivateFolder) != 0) {
        // Another program may have made it a moment ago; it then keeps the mode it was given.
        if (errno == EEXIST && std::filesystem::is_directory(folder, error))
            return true;
        error = std::error_code(errno, std::generic_category());
        return false;
    }
    if (::chmod(folder.c_str(), kPrivateFolder) != 0) {
        error = std::error_code(errno, std::generic_category());
        return false;
    }
    return true;
}

bool openToOthers(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    return (status.st_mode & (S_IRWXG | S_IRWXO)) != 0;
}
