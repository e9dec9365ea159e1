#include "phonesync/BackupFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace {

// The name an iPhone backup gives HomeDomain/Library/SMS/sms.db: the SHA-1 of that domain path.
constexpr const char* kBackupDatabaseName = "3d0d7e5fb2ce288813306e4d4636395e047a3d28";
constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The messages database of an iPhone backup folder: under 3d/ since iOS 10, at the top before.
bool findInBackupFolder(const std::filesystem::path& folder, std::string& path)
{
    for (const std::filesystem::path& candidate :
         {folder / "3d" / kBackupDatabaseName, folder / kBackupDatabaseName, folder / "sms.db"}) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) {
            path = candidate.string();
            return true;
        }
    }
    return false;
}

} // namespace

bool identifyBackupFile(const std::string& path, BackupFile& file, std::string& error)
{
    file.path = path;
    std::error_code folderError;
    if (std::filesystem::is_directory(path, folderError) && !findInBackupFolder(path, file.path)) {
        error = "a folder without an iPhone messages database (" + std::string(kBackupDatabaseName) +
                " or sms.db)";
        return false;
    }
    std::FILE* opened = std::fopen(file.path.c_str(), "rb");
    if (!opened) {
        error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return false;
    }
    char head[64];
    const std::size_t length = std::fread(head, 1, sizeof head, opened);
    std::fclose(opened);
    std::string_view start(head, length);
    if (start.substr(0, kSqliteHeader.size()) == kSqliteHeader) {
        file.kind = BackupKind::iphoneDatabase;
        return true;
    }
    if (start.substr(0, kUtf8Mark.size()) == kUtf8Mark)
        start.remove_prefix(kUtf8Mark.size());
    const std::size_t first = start.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && start[first] == '<') {
        file.kind = BackupKind::androidXml;
        return true;
    }
    error = "is not a phone backup (neither an SMS Backup & Restore XML file nor an iPhone sms.db)";
    return false;
}
