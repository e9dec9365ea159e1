#pragma once
// The watch folder: a folder that a phone's backups land in (synced from the phone by a cloud or
// file-sync app). Every backup file in it is synced, then every file that is closed after writing
// or moved into it; the messages of those later files that are newer than anything the volume held
// once the folder's files were in are announced, so that a running watcher stores the new card
// payments at once; everything else is written silently, as history for the import.
//
// Hidden files (names beginning with '.') are passed over: file-sync tools write into them and
// rename them when they are complete, which arrives as a move into the folder. Subfolders are
// passed over too. The loop ends cleanly on SIGINT or SIGTERM, which it takes through a signal
// file descriptor, within a fraction of a second even in the middle of a large file: the file's
// sync stops after its last whole slice (BackupSync.h), and the next run writes the rest. When the system drops events (its
// queue full), the whole folder is synced again, which writes only what is missing.

#include "phonesync/BackupSync.h"

#include <functional>
#include <string>

// Called after each file: its name (the folder's path joined with it) and what its sync did.
using FileSyncReport = std::function<void(const std::string& path, const FileSyncResult& result)>;

struct WatchResult {
    bool ok = false;
    std::string error; // why the folder could not be watched
};

// Runs until SIGINT or SIGTERM. `ready` is called once the folder is watched and its files are
// synced (tests and scripts wait for it).
WatchResult watchBackupFolder(BackupSync& sync, const std::string& folder, const FileSyncReport& report,
                              const std::function<void()>& ready);
