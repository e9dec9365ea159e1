#pragma once
// The process list of the calling user, read from /proc, and the termination of one of its
// processes. Only processes whose real user id is the caller's are ever listed or signalled, so
// that process control can never touch another user's programs, even when run by root.

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

struct ProcessEntry {
    pid_t pid = 0;
    std::u16string exeFile; // the bare file name of the program the process runs
};

// The caller's processes that run a program file (kernel threads have none), in ascending pid
// order. false when /proc cannot be read; the list is a snapshot, a process that starts or ends
// meanwhile may or may not be in it.
bool takeProcessSnapshot(std::vector<ProcessEntry>& entries);

// The bare file name in a /proc/PID/exe link target. A program file that was replaced or removed
// while running reads "<path> (deleted)"; the process still runs that program, so the mark is
// dropped: "/opt/quillet/QuilletBook (deleted)" gives "QuilletBook".
std::u16string exeFileNameOf(std::string_view linkTarget);

// Kills the entry's process with SIGKILL. The pid is checked again through a pid file descriptor
// right before the signal, so a pid that was reused since the snapshot (possibly by another user's
// process) is left alone. true when the signal was delivered.
bool terminateProcess(const ProcessEntry& entry);
