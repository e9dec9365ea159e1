#pragma once
// Starting a companion program so that nobody has to wait for it.
//
// The program is started by posix_spawn from a short-lived intermediate process, which ends as
// soon as the spawn has answered and is reaped here at once. The program itself is therefore never
// a child of the caller: when it ends, init (or the nearest subreaper) reaps it, and no zombie
// stays behind in a caller that never waits. The other ways were worse for a library: ignoring or
// catching SIGCHLD changes a process-wide setting that other code (Qt's process handling, system())
// relies on, and reaping in a thread of our own goes against the programs' single thread.
//
// The program gets a session of its own (a terminal closing behind the caller does not end it),
// default signal handling, an empty signal mask, no descriptor of the caller beyond 0, 1 and 2, and
// the caller's environment with QUILLET_SHOW_MODE set to the show mode.

#include <string>

// true when the program at path was executed; false when it is missing, not executable, or the
// system refused to start a process.
bool startDetachedProgram(const std::string& path, int showMode);
