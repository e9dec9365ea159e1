// quillet phone sync VOLUME FILE... [--watch DIR]: the received messages of phone backups written
// into a message-store volume, one line of counts per file; with --watch, the backups that arrive
// in a folder, the new messages announced to a running QuilletWatch.

#include "tools/PhoneSyncCommand.h"

#include "phonesync/BackupSync.h"
#include "phonesync/WatchFolder.h"
#include "tools/CommandRegistry.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

struct SyncOptions {
    std::string volume;
    std::vector<std::string> files;
    std::optional<std::string> watchFolder;
    std::size_t sliceMessages = 2000;
};

constexpr const char* kDetails =
    "Backups: the XML files of Android's \"SMS Backup & Restore\" (sms-<timestamp>.xml) and the iPhone's\n"
    "messages database sms.db (or an unencrypted iPhone backup folder that holds it); the kind is told\n"
    "from the content. Only received messages are written, each once: a message the volume holds\n"
    "already (same sender, same moment to the second, same text, whatever the time zone or the route\n"
    "that brought it) is counted as already present. Messages are committed in slices, so that a\n"
    "delivery or the watcher never waits for more than one slice; a file that fails or a sync that is\n"
    "cut keeps the whole slices before, and syncing again completes it; the other files are still\n"
    "synced. A text over 64 KiB is skipped and counted. Without --watch the messages are written as\n"
    "history, for QuilletBook's 지난내용반영 or `quillet import`.\n"
    "Exit status: 0 when every file was synced, 1 otherwise (a message on standard error names the file).";

void printLine(std::FILE* stream, const std::string& line)
{
    std::fprintf(stream, "%s\n", line.c_str());
    std::fflush(stream);
}

// The one line a sync prints for a file: "FILE: 12 read, 3 written, 8 already present, 1 skipped"
// (" (1 over 64 KiB)" after the skipped when texts were too long, ", 2 announced" added when
// announcing is on).
std::string syncCountLine(const std::string& path, const SyncCounts& counts, bool announcing)
{
    std::string line = path + ": " + std::to_string(counts.read) + " read, " + std::to_string(counts.written) +
                       " written, " + std::to_string(counts.alreadyPresent) + " already present, " +
                       std::to_string(counts.skipped) + " skipped";
    if (counts.tooLong != 0)
        line += " (" + std::to_string(counts.tooLong) + " over 64 KiB)";
    if (announcing)
        line += ", " + std::to_string(counts.announced) + " announced";
    return line;
}

// Prints the file's line; false when it failed.
bool reportFile(const std::string& path, const FileSyncResult& result, bool announcing)
{
    if (!result.ok) {
        const std::size_t written = result.counts.written;
        printLine(stderr, "quillet phone sync: " + path + ": " + result.error +
                              (written == 0 ? "; nothing written from this file"
                                            : "; " + std::to_string(written) +
                                                  " messages before it written, a sync of the whole file adds the rest"));
        return false;
    }
    printLine(stdout, syncCountLine(path, result.counts, announcing));
    return true;
}

int runSync(const SyncOptions& options)
{
    if (options.files.empty() && !options.watchFolder) {
        printLine(stderr, "quillet phone sync: give backup files, or --watch DIR");
        return 1;
    }
    BackupSync sync;
    sync.setSliceMessages(options.sliceMessages);
    std::string error;
    if (!sync.open(options.volume, error)) {
        printLine(stderr, "quillet phone sync: " + options.volume + ": " + error);
        return 1;
    }
    bool allSynced = true;
    for (const std::string& file : options.files)
        allSynced = reportFile(file, sync.syncFile(file), false) && allSynced;
    if (!options.watchFolder)
        return allSynced ? 0 : 1;

    const std::string& folder = *options.watchFolder;
    const WatchResult watch = watchBackupFolder(
        sync, folder, [](const std::string& path, const FileSyncResult& result) { reportFile(path, result, true); },
        [&folder] { printLine(stdout, "watching " + folder + " (SIGINT or SIGTERM ends)"); });
    if (!watch.ok) {
        printLine(stderr, "quillet phone sync: " + watch.error);
        return 1;
    }
    printLine(stdout, "watch ended");
    return allSynced ? 0 : 1;
}

} // namespace

void addPhoneSyncCommand(CLI::App& phone)
{
    auto options = std::make_shared<SyncOptions>();
    CLI::App* sync = phone.add_subcommand(
        "sync", "Write the received messages of Android XML or iPhone sms.db backups into a volume");
    sync->footer(kDetails);
    sync->add_option("VOLUME", options->volume, "The volume file")->required();
    sync->add_option("FILE", options->files, "Backup files (or iPhone backup folders)");
    sync->add_option("--watch", options->watchFolder,
                     "Keep running: sync every backup in DIR, then each one written or moved into it, "
                     "announcing its new messages to a running QuilletWatch")
        ->option_text("DIR");
    sync->add_option("--slice", options->sliceMessages,
                     "At most N messages in one transaction (default 2000; each is also cut after 100 ms)")
        ->option_text("N")
        ->check(CLI::PositiveNumber);
    sync->callback([options]() { commandExitStatus() = runSync(*options); });
}
