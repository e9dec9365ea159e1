#include "phonesync/BackupSync.h"

#include "phonesync/AndroidBackupReader.h"
#include "phonesync/BackupFile.h"
#include "phonesync/BackupMessage.h"
#include "phonesync/IphoneBackupReader.h"
#include "phonesync/ReceiveTime.h"
#include "phonesync/SenderNumber.h"
#include "platform/EmbeddedDatabase.h"
#include "platform/TextConvert.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string volumeErrorText(int code)
{
    if (code == kEdbErrorNotAVolume)
        return "not a message-store volume with an inbox";
    return std::strerror(code);
}

BackupReadResult readBackup(const BackupFile& file, const ReceivedMessageHandler& onReceived)
{
    if (file.kind == BackupKind::iphoneDatabase)
        return readIphoneBackup(file.path, onReceived);
    const std::unique_ptr<std::FILE, FileClose> opened(std::fopen(file.path.c_str(), "rb"));
    if (!opened) {
        BackupReadResult result;
        result.error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return result;
    }
    return readAndroidBackup(opened.get(), onReceived);
}

} // namespace

bool BackupSync::open(const std::string& volumePath, std::string& error)
{
    int code = 0;
    if (batch_.open(volumePath, code))
        return true;
    error = volumeErrorText(code);
    return false;
}

std::string BackupSync::store(const BackupMessage& message, SyncCounts& counts)
{
    IncomingSms sms{toUtf16(koreanSenderNumber(message.sender)), toUtf16(message.body), 0};
    if (!localFileTimeOf(message.receivedAtMs, sms.receivedAt))
        return "a receive time out of range (" + std::to_string(message.receivedAtMs) + " ms since 1970)";
    const bool announce = announceAfter_ && sms.receivedAt > *announceAfter_;
    switch (batch_.add(sms, announce ? InboxBatch::Announce::yes : InboxBatch::Announce::no)) {
    case InboxBatch::Outcome::written:
        ++counts.written;
        counts.announced += announce ? 1 : 0;
        return {};
    case InboxBatch::Outcome::alreadyPresent:
        ++counts.alreadyPresent;
        return {};
    case InboxBatch::Outcome::failed:
        break;
    }
    return "the message store could not be written";
}

FileSyncResult BackupSync::syncFile(const std::string& path)
{
    FileSyncResult result;
    BackupFile file;
    if (!identifyBackupFile(path, file, result.error))
        return result;
    if (!batch_.begin()) {
        result.error = "the message store is busy or cannot be written";
        return result;
    }
    SyncCounts counts;
    const BackupReadResult read =
        readBackup(file, [&](const BackupMessage& message) { return store(message, counts); });
    if (!read.ok) {
        batch_.rollback();
        result.error = read.error;
        return result;
    }
    if (!batch_.commit()) {
        result.error = "the message store could not be written";
        return result;
    }
    counts.read = read.read;
    counts.skipped = read.skipped;
    result.counts = counts;
    result.ok = true;
    return result;
}

SyncCounts BackupSync::storeMessages(const std::vector<BackupMessage>& messages, bool announceNew, std::string& error)
{
    SyncCounts counts;
    if (!batch_.begin()) {
        error = "the message store is busy or cannot be written";
        return {};
    }
    const std::optional<std::uint64_t> announceRule = announceAfter_;
    if (!announceNew)
        announceAfter_.reset();
    for (const BackupMessage& message : messages) {
        ++counts.read;
        error = store(message, counts);
        if (!error.empty())
            break;
    }
    announceAfter_ = announceRule;
    if (!error.empty()) {
        batch_.rollback();
        return {};
    }
    if (!batch_.commit()) {
        error = "the message store could not be written";
        return {};
    }
    return counts;
}
