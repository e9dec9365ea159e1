#include "store/BusyWait.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace {

constexpr auto kBusyTimeout = std::chrono::milliseconds(5000);

// SQLite's own busy timeout sleeps longer and longer, up to 100 ms at a time. While the watcher
// stores a burst of messages its commits follow each other with gaps of a few milliseconds, and a
// list or count of the book that sleeps 100 ms at a time keeps missing them until it fails as
// "database is locked". Looking again every millisecond finds a gap.
int waitForTheOtherProgram(void*, int attempt)
{
    using Clock = std::chrono::steady_clock;
    thread_local Clock::time_point firstAttempt;
    const Clock::time_point now = Clock::now();
    if (attempt == 0)
        firstAttempt = now;
    if (now - firstAttempt >= kBusyTimeout)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

} // namespace

void waitForOtherPrograms(sqlite3* db)
{
    sqlite3_busy_handler(db, waitForTheOtherProgram, nullptr);
}
