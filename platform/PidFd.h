#pragma once
// Pid file descriptors: a descriptor that stays bound to one process, so that a signal can never
// reach a later process that got the same pid. Called through syscall(), since the C library's
// header of this generation lacks C++ linkage.

#include <csignal>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

// A close-on-exec descriptor for the process, or -1.
inline int openPidFd(pid_t pid)
{
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

// true when the signal was sent to the descriptor's process (false once that process has ended).
inline bool signalPidFd(int pidfd, int signal)
{
    return ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0) == 0;
}
