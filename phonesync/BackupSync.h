#pragma once
// Bringing the received messages of phone backups into a message-store volume, as the phone would
// have stored them: sender as a Korean phone shows it (SenderNumber.h), receive time on the local
// clock (ReceiveTime.h), the text as it is.
//
// Each file is one transaction: a file that fails anywhere (malformed, cut short, unreadable, the
// volume refusing a write) writes nothing, and the volume is as before. A message the volume already
// holds (same sender, receive time and text) is not written again, so syncing each night's full
// backup adds only what is new. Messages are written silently, as history for the import, unless
// announcing is on: then one received after the given moment is announced as
// `quillet phone deliver` announces a message, so that a running watcher stores it at once.

#include "phonesync/BackupMessage.h"
#include "platform/InboxBatch.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SyncCounts {
    std::size_t read = 0;
    std::size_t written = 0;
    std::size_t alreadyPresent = 0;
    std::size_t skipped = 0;   // sent, drafts, calls, no text
    std::size_t announced = 0; // of the written
};

struct FileSyncResult {
    bool ok = false;
    std::string error; // when not ok: what is wrong with the file; nothing of it was written
    SyncCounts counts;
};

class BackupSync {
public:
    // Opens an existing volume with the inbox; false with a reason.
    bool open(const std::string& volumePath, std::string& error);

    // Messages received after `fileTime` are announced from now on.
    void announceAfter(std::uint64_t fileTime) { announceAfter_ = fileTime; }

    // The newest receive time the volume holds (file time), 0 when it holds none.
    std::uint64_t newestReceiveTime() { return batch_.newestReceiveTime(); }

    FileSyncResult syncFile(const std::string& path);

    // Messages from another route (the live link) written in one transaction as a file's are: all or
    // nothing, each only when the volume does not hold it yet. With `announceNew`, a written message
    // is announced by the rule of announceAfter(); without it, all are written silently. Skipped is
    // left to the caller. On failure `error` says why and nothing was written.
    SyncCounts storeMessages(const std::vector<BackupMessage>& messages, bool announceNew, std::string& error);

private:
    std::string store(const BackupMessage& message, SyncCounts& counts);

    InboxBatch batch_;
    std::optional<std::uint64_t> announceAfter_;
};
