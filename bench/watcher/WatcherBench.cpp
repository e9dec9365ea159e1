// The watcher as a user meets it: the time from `quillet phone deliver` returning to the expense
// being committed in data.db, over many messages (median, 99th percentile, worst), and the
// watcher's resident memory while it waits. The real QuilletWatch runs in a fresh folder with its
// own data.db and phone store, like the end-to-end tests.
//
// The commit is seen through inotify on data.db's folder (the rollback journal goes away when a
// commit ends) and confirmed by counting rows; the count never runs while a write is under way,
// so the measuring side does not slow the watcher's commit down.
//
//   build/bin/watcher_bench [messages]     (default 200)

#include "ProcessProbe.h"
#include "ScratchFolder.h"

#include <sqlite3.h>
#include <poll.h>
#include <sys/inotify.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long residentKiB(pid_t pid)
{
    const std::string value = statusField(pid, "VmRSS"); // "12345 kB"
    return value.empty() ? -1 : std::atol(value.c_str());
}

int expenseCount(sqlite3* db)
{
    sqlite3_stmt* count = nullptr;
    int rows = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM expense", -1, &count, nullptr) == SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW)
        rows = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    return rows;
}

// Lets a count that meets the watcher's commit wait in small steps: SQLite's own busy handler
// sleeps 1, 2, 5, 10 ms..., which would be measured as the watcher's latency.
int retryShortly(void*, int attempts)
{
    if (attempts > 100000)
        return 0;
    ::usleep(50);
    return 1;
}

// Waits until `rows` rows are committed; gives the time they were first seen, or false after ten
// seconds. data.db keeps a rollback journal while a write is under way, so the count runs only
// when there is none, and otherwise waits for the folder to change (the journal going away ends
// the commit).
bool waitForRows(int inotifyFd, sqlite3* db, const std::filesystem::path& journal, int rows,
                 Clock::time_point& seen)
{
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        if (!std::filesystem::exists(journal) && expenseCount(db) >= rows) {
            seen = Clock::now();
            return true;
        }
        pollfd item{inotifyFd, POLLIN, 0};
        if (::poll(&item, 1, 100) > 0) {
            alignas(inotify_event) char buffer[4096];
            while (::read(inotifyFd, buffer, sizeof buffer) > 0) {
            }
        }
    }
    return false;
}

double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

} // namespace

int main(int argc, char** argv)
{
    const int messages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    ScratchFolder folder;
    const std::filesystem::path watcher = folder.path() / "QuilletWatch";
    const std::filesystem::path tool = folder.path() / "quillet";
    const std::string database = folder.file("data.db");
    const std::string volume = (folder.path() / "My Storage" / "MMS" / "mms.edb").string();
    const std::filesystem::path log = folder.path() / "watcher.log";
    if (!copyProgram(QUILLET_WATCHER_PROGRAM, watcher) || !copyProgram(QUILLET_TOOL_PROGRAM, tool) ||
        runProgram(tool, {"db", "init", database}).exitStatus != 0 ||
        runProgram(tool, {"phone", "create", volume}).exitStatus != 0) {
        std::fprintf(stderr, "watcher_bench: could not set up %s\n", folder.path().c_str());
        return 1;
    }

    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::unsetenv("QUILLET_DEVICE_ROOT");
    const pid_t pid = startProgram(watcher, {}, log);
    if (pid <= 0 || !waitUntil([&] { return countOf(readFile(log), "StartDB End") == 1; })) {
        std::fprintf(stderr, "watcher_bench: the watcher did not start:\n%s\n", readFile(log).c_str());
        return 1;
    }
    waitUntil([] { return false; }, std::chrono::milliseconds(500)); // let start-up settle
    const long idleAtStart = residentKiB(pid);

    const int inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ::inotify_add_watch(inotifyFd, folder.path().c_str(), IN_MODIFY | IN_DELETE | IN_CLOSE_WRITE);
    sqlite3* db = nullptr;
    sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_busy_handler(db, retryShortly, nullptr);
    const std::filesystem::path journal = folder.path() / "data.db-journal";

    constexpr int kWarmUp = 5;
    std::vector<double> latencies;
    int failures = 0;
    for (int i = 1; i <= kWarmUp + messages; ++i) {
        const std::string body = "[KB카드]홍길동님 03/02 13:05 가게 " + std::to_string(i) + "원 사용";
        const ProgramRun deliver = runProgram(tool, {"phone", "deliver", volume, "--sender", "15881788", "--body", body});
        const Clock::time_point delivered = Clock::now();
        Clock::time_point committed;
        if (deliver.exitStatus != 0 || !waitForRows(inotifyFd, db, journal, i, committed)) {
            ++failures;
            break;
        }
        if (i > kWarmUp)
            latencies.push_back(milliseconds(committed - delivered));
    }
    waitUntil([] { return false; }, std::chrono::milliseconds(500));
    const long idleAfterMessages = residentKiB(pid);

    sqlite3_close(db);
    ::close(inotifyFd);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    if (failures || latencies.empty()) {
        std::fprintf(stderr, "watcher_bench: a message was not stored within ten seconds\n%s\n", readFile(log).c_str());
        return 1;
    }

    std::sort(latencies.begin(), latencies.end());
    const auto percentile = [&](double p) {
        const std::size_t rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(latencies.size())));
        return latencies[std::min(latencies.size(), std::max<std::size_t>(rank, 1)) - 1];
    };
    std::printf("watcher_bench: %zu messages, each `quillet phone deliver` returning -> row committed in data.db\n",
                latencies.size());
    std::printf("  latency median %.2f ms, p99 %.2f ms, worst %.2f ms (target p99 < 50 ms)\n", percentile(0.5),
                percentile(0.99), latencies.back());
    std::printf("  QuilletWatch resident memory while idle: %ld KiB after start-up, %ld KiB after the messages\n",
                idleAtStart, idleAfterMessages);
    return 0;
}
