#pragma once
// Bringing received messages (of phone backups, or of another route such as the live link) into a
// message-store volume, as the phone would have stored them: sender as a Korean phone shows it
// (SenderNumber.h), receive time on the local clock (ReceiveTime.h), the text as it is.
//
// Each message is written once: a message the volume holds already, by whatever route it came, is
// counted as already present. What makes two messages one is their identity
// (volume/InboxIdentity.h): normalised sender, moment in UTC to the whole second, text. Neither the
// machine's time zone nor the route changes it, so syncing each night's full backup adds only what
// is new, under any TZ, and a message delivered live is not written again when the backup brings it.
//
// Messages are written in slices: at most a slice's count of messages (2,000 unless set) in one
// transaction, which is also cut once it has run 200 ms and holds 500; the messages are read from the
// file before their slice takes the volume's lock, so a live `quillet phone deliver` or the watcher
// waits at most for one slice's commit. A slice is written on a thread of its own while the next one
// is read, so reading and writing share the machine's cores; at most two slices are held at a time. A sync that is cut (killed, stopped, a file that turns out malformed or cut
// short) leaves whole slices behind, never part of one; the next sync writes the rest.
//
// Messages are written silently, as history for the import, unless announcing is on: then one
// received after the given moment is announced as `quillet phone deliver` announces a message, so
// that a running watcher stores it at once.

#include "phonesync/BackupMessage.h"
#include "phonesync/SliceWriterThread.h"
#include "volume/InboxBatch.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SyncCounts {
    std::size_t read = 0;
    std::size_t written = 0;
    std::size_t alreadyPresent = 0;
    std::size_t skipped = 0;   // sent, drafts, calls, no text, too long
    std::size_t tooLong = 0;   // of the skipped: texts over kLongestMessageText
    std::size_t announced = 0; // of the written
};

struct FileSyncResult {
    bool ok = false;
    std::string error; // when not ok: what is wrong with the file; counts.written says what was kept
    SyncCounts counts;
};

class BackupSync {
public:
    BackupSync();
    ~BackupSync();

    // Opens an existing volume with the inbox; false with a reason. Records written before the volume
    // noted identities (or by a writer that notes none) are noted now, in slices.
    bool open(const std::string& volumePath, std::string& error);

    // Messages received after `fileTime` are announced from now on.
    void announceAfter(std::uint64_t fileTime) { announceAfter_ = fileTime; }

    // At most this many messages in one transaction (at least 1).
    void setSliceMessages(std::size_t messages) { sliceMessages_ = messages == 0 ? 1 : messages; }

    // Asked between pieces of a file; true stops its sync after the last whole slice.
    void setStopCheck(StopCheck stop) { stop_ = std::move(stop); }

    // The newest receive time the volume holds (file time), 0 when it holds none.
    std::uint64_t newestReceiveTime() { return batch_.newestReceiveTime(); }

    FileSyncResult syncFile(const std::string& path);

    // The entry point for another route (the live link): writes the given received messages
    // (sender as the route writes it, moment in milliseconds since 1970 UTC, text in UTF-8) in
    // slices, each only when the volume does not hold it (same identity as the backups use). With
    // `announceNew` a message written is announced, as `quillet phone deliver` announces one, when it
    // was received after the moment of announceAfter() (every one when that was never set), so a
    // page of history the route brings again stays silent; without, all are written silently. Counts are of these messages (read = all of them). When
    // the volume refuses a write, `error` says why and the slices before it stay written (counted);
    // calling again with the same messages completes them.
    SyncCounts storeMessages(const std::vector<BackupMessage>& messages, bool announceNew, std::string& error);

private:
    struct Pending;
    enum class AnnounceRule { afterMoment, all, none };
    std::string take(const BackupMessage& message, SyncCounts& counts, AnnounceRule rule);
    std::string handOver(SyncCounts& counts);
    std::string awaitWriting(SyncCounts& counts);
    std::string writeAll(SyncCounts& counts);
    std::string writeSlice(std::vector<Pending>& messages, SyncCounts& counts);
    bool noteUnnotedRecords(std::string& error);

    InboxBatch batch_;
    std::optional<std::uint64_t> announceAfter_;
    std::size_t sliceMessages_ = 2000;
    StopCheck stop_;
    std::vector<Pending> pending_; // the slice being read
    std::size_t pendingBytes_ = 0;  // of its texts
    std::vector<Pending> writing_;  // the slice being written, on its own thread
    SyncCounts writingCounts_;
    SliceWriterThread writer_; // last: waits for its job before the slices above go
};
