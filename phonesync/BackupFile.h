#pragma once
// Which kind of phone backup a file is, told from its content, never from its name; and the
// messages database inside an iPhone backup folder.

#include <string>

enum class BackupKind { androidXml, iphoneDatabase };

struct BackupFile {
    std::string path; // the file to read (for a backup folder, its messages database)
    BackupKind kind = BackupKind::androidXml;
};

// False with a reason when the path cannot be read or holds no backup this system reads.
bool identifyBackupFile(const std::string& path, BackupFile& file, std::string& error);
