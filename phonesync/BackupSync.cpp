#include "phonesync/BackupSync.h"

#include "phonesync/AndroidBackupReader.h"
#include "phonesync/BackupFile.h"
#include "phonesync/BackupMessage.h"
#include "phonesync/IphoneBackupReader.h"
#include "phonesync/ReceivedIdentity.h"
#include "phonesync/SenderNumber.h"
#include "platform/ReceiveTime.h"
#include "platform/TextConvert.h"
#include "volume/EmbeddedDatabase.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// A slice that is still writing after this long (a slow disk, a busy machine) is committed there and
// goes on in a new transaction; but not before it has written a few hundred messages, since every
// commit writes its touched pages twice (journal and file) and tiny ones would make a slow machine
// slower still.
constexpr auto kLongestSliceTransaction = std::chrono::milliseconds(200);
constexpr std::size_t kFewestBeforeCut = 500;
constexpr int kNotedPerSlice = 2000;
// A slice of long texts is handed over before its count is reached, so that the two slices held at
// a time stay small whatever the texts (2,000 texts of 64 KiB would be 256 MiB in UTF-16).
constexpr std::size_t kLargestSliceTextBytes = 4u << 20;

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string volumeErrorText(int code)
{
    if (code == kEdbErrorNotAVolume)
        return "not a message-store volume with an inbox";
    return std::strerror(code);
}

BackupReadResult readBackup(const BackupFile& file, const ReceivedMessageHandler& onReceived, const StopCheck& stop)
{
    if (file.kind == BackupKind::iphoneDatabase)
        return readIphoneBackup(file.path, onReceived, stop);
    const std::unique_ptr<std::FILE, FileClose> opened(std::fopen(file.path.c_str(), "rb"));
    if (!opened) {
        BackupReadResult result;
        result.error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return result;
    }
    return readAndroidBackup(opened.get(), onReceived, stop);
}

constexpr const char* kBusy = "the message store is busy or cannot be written";
constexpr const char* kNotWritten = "the message store could not be written";

} // namespace

struct BackupSync::Pending {
    IncomingSms sms;
    MessageIdentity identity;
    bool announce = false;
};

BackupSync::BackupSync() = default;
BackupSync::~BackupSync() = default;

bool BackupSync::open(const std::string& volumePath, std::string& error)
{
    int code = 0;
    if (!batch_.open(volumePath, code)) {
        error = volumeErrorText(code);
        return false;
    }
    return noteUnnotedRecords(error);
}

bool BackupSync::noteUnnotedRecords(std::string& error)
{
    std::vector<InboxBatch::UnnotedRecord> records;
    std::int64_t after = 0;
    for (;;) {
        if (!batch_.unnotedRecords(after, kNotedPerSlice, records)) {
            error = "the message store cannot be read";
            return false;
        }
        if (records.empty())
            return true;
        if (!batch_.begin()) {
            error = kBusy;
            return false;
        }
        for (const InboxBatch::UnnotedRecord& unnoted : records) {
            after = unnoted.record;
            const std::optional<MessageIdentity> identity = identityOfLocalRecord(unnoted.message);
            if (identity && !batch_.note(unnoted.record, *identity)) {
                batch_.rollback();
                error = kNotWritten;
                return false;
            }
        }
        if (!batch_.commit()) {
            error = kNotWritten;
            return false;
        }
    }
}

std::string BackupSync::take(const BackupMessage& message, SyncCounts& counts, AnnounceRule rule)
{
    Pending pending;
    pending.sms = IncomingSms{toUtf16(koreanSenderNumber(message.sender)), toUtf16(message.body), 0};
    if (!localFileTimeOf(message.receivedAtMs, pending.sms.receivedAt))
        return "a receive time out of range (" + std::to_string(message.receivedAtMs) + " ms since 1970)";
    pending.identity = identityOfReceived(pending.sms, message.receivedAtMs);
    switch (rule) {
    case AnnounceRule::afterMoment:
        pending.announce = announceAfter_ && pending.sms.receivedAt > *announceAfter_;
        break;
    case AnnounceRule::all:
        pending.announce = true;
        break;
    case AnnounceRule::none:
        pending.announce = false;
        break;
    }
    if (pending_.empty())
        pending_.reserve(std::min<std::size_t>(sliceMessages_, 4096));
    pendingBytes_ += (pending.sms.body.size() + pending.identity.body.size()) * sizeof(char16_t);
    pending_.push_back(std::move(pending));
    return pending_.size() >= sliceMessages_ || pendingBytes_ >= kLargestSliceTextBytes ? handOver(counts)
                                                                                       : std::string();
}

// The slice read is written on a thread of its own once the one before has been written; its failure
// is told when the next slice is handed over (or at the end), and stops the reading there.
std::string BackupSync::handOver(SyncCounts& counts)
{
    if (std::string error = awaitWriting(counts); !error.empty())
        return error;
    writing_.swap(pending_);
    pending_.clear();
    pendingBytes_ = 0;
    writer_.start([this] { return writeSlice(writing_, writingCounts_); });
    return {};
}

std::string BackupSync::awaitWriting(SyncCounts& counts)
{
    if (!writer_.busy())
        return {};
    std::string error = writer_.wait();
    counts.written += writingCounts_.written;
    counts.announced += writingCounts_.announced;
    counts.alreadyPresent += writingCounts_.alreadyPresent;
    writingCounts_ = SyncCounts{};
    writing_.clear();
    return error;
}

// The slice being written, then the one read since.
std::string BackupSync::writeAll(SyncCounts& counts)
{
    std::string error = awaitWriting(counts);
    if (error.empty())
        error = writeSlice(pending_, counts);
    pending_.clear();
    pendingBytes_ = 0;
    return error;
}

std::string BackupSync::writeSlice(std::vector<Pending>& messages, SyncCounts& counts)
{
    using Clock = std::chrono::steady_clock;
    std::size_t next = 0;
    while (next < messages.size()) {
        if (!batch_.begin())
            return kBusy;
        std::vector<std::int64_t> moments;
        moments.reserve(messages.size() - next);
        for (std::size_t at = next; at < messages.size(); ++at)
            moments.push_back(messages[at].identity.moment);
        if (!batch_.preload(moments)) {
            batch_.rollback();
            return kNotWritten;
        }
        SyncCounts slice;
        const Clock::time_point started = Clock::now();
        std::size_t at = next;
        for (; at < messages.size() &&
               (at - next < kFewestBeforeCut || Clock::now() - started < kLongestSliceTransaction);
             ++at) {
            const Pending& message = messages[at];
            const auto announce = message.announce ? InboxBatch::Announce::yes : InboxBatch::Announce::no;
            switch (batch_.add(message.sms, message.identity, announce)) {
            case InboxBatch::Outcome::written:
                ++slice.written;
                slice.announced += message.announce ? 1 : 0;
                break;
            case InboxBatch::Outcome::alreadyPresent:
                ++slice.alreadyPresent;
                break;
            case InboxBatch::Outcome::failed:
                batch_.rollback();
                return kNotWritten;
            }
        }
        if (!batch_.commit())
            return kNotWritten;
        counts.written += slice.written;
        counts.announced += slice.announced;
        counts.alreadyPresent += slice.alreadyPresent;
        next = at;
    }
    return {};
}

FileSyncResult BackupSync::syncFile(const std::string& path)
{
    FileSyncResult result;
    BackupFile file;
    if (!identifyBackupFile(path, file, result.error))
        return result;
    pending_.clear();
    pendingBytes_ = 0;
    SyncCounts counts;
    const BackupReadResult read = readBackup(
        file, [&](const BackupMessage& message) { return take(message, counts, AnnounceRule::afterMoment); }, stop_);
    // A file that fails keeps the whole slices read before its fault, the one being written too.
    std::string error;
    if (read.ok) {
        error = writeAll(counts);
    } else {
        awaitWriting(counts);
        error = read.error;
    }
    pending_.clear();
    pendingBytes_ = 0;
    counts.read = read.read;
    counts.skipped = read.skipped;
    counts.tooLong = read.tooLong;
    result.counts = counts;
    result.ok = error.empty();
    result.error = std::move(error);
    return result;
}

SyncCounts BackupSync::storeMessages(const std::vector<BackupMessage>& messages, bool announceNew, std::string& error)
{
    const AnnounceRule rule = !announceNew ? AnnounceRule::none
                              : announceAfter_ ? AnnounceRule::afterMoment
                                               : AnnounceRule::all;
    pending_.clear();
    pendingBytes_ = 0;
    SyncCounts counts;
    error.clear();
    for (const BackupMessage& message : messages) {
        ++counts.read;
        if (message.body.empty()) {
            ++counts.skipped;
            continue;
        }
        if (message.body.size() > kLongestMessageText) {
            ++counts.skipped;
            ++counts.tooLong;
            continue;
        }
        error = take(message, counts, rule);
        if (!error.empty())
            break;
    }
    if (error.empty()) {
        error = writeAll(counts);
    } else {
        awaitWriting(counts);
    }
    pending_.clear();
    pendingBytes_ = 0;
    return counts;
}
