// The live link as a user meets it: the time from KDE Connect's daemon emitting a received card
// text on the session bus to the expense being committed in data.db by the real QuilletWatch, over
// many messages (median, 99th percentile, worst). On a private bus, the tests' stand-in of the
// daemon emits each message and prints the moment it did on the steady clock all processes share;
// `quillet phone link` writes it into the phone store and announces it; the watcher stores it.
//
// The commit is seen as watcher_bench sees it: through inotify on data.db's folder (the rollback
// journal goes away when a commit ends), confirmed by counting rows only while no write is under way.
//
//   build/bin/link_bench [messages]     (default 200)

#include "LinkTestSupport.h"

#include <sqlite3.h>
#include <poll.h>
#include <sys/inotify.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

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

// A count meeting the watcher's commit waits in small steps, not SQLite's 1, 2, 5, 10 ms.
int retryShortly(void*, int attempts)
{
    if (attempts > 100000)
        return 0;
    ::usleep(50);
    return 1;
}

bool waitForRows(int inotifyFd, sqlite3* db, const std::filesystem::path& journal, int rows, Clock::time_point& seen)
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

// The moment the stand-in printed for message `id`; nullopt when it has not.
std::optional<Clock::time_point> emittedAt(const std::string& log, int id)
{
    const std::string echo = StandInDaemon::receivedEcho(id);
    const std::size_t at = log.find(echo);
    if (at == std::string::npos)
        return std::nullopt;
    const long long nanoseconds = std::atoll(log.c_str() + at + echo.size());
    return Clock::time_point(std::chrono::nanoseconds(nanoseconds));
}

bool fail(const std::string& what, const std::string& log)
{
    std::fprintf(stderr, "link_bench: %s\n%s\n", what.c_str(), log.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    const int messages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    ScratchFolder folder;
    const std::filesystem::path watcher = folder.path() / "QuilletWatch";
    const std::string database = folder.file("data.db");
    const std::string volume = (folder.path() / "My Storage" / "MMS" / "mms.edb").string();
    const std::filesystem::path watcherLog = folder.path() / "watcher.log";
    const std::filesystem::path linkLog = folder.path() / "link.log";
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("TZ", "Asia/Seoul", 1);
    ::unsetenv("QUILLET_DEVICE_ROOT");
    if (!copyProgram(QUILLET_WATCHER_PROGRAM, watcher) ||
        runProgram(QUILLET_TOOL_PROGRAM, {"db", "init", database}).exitStatus != 0 ||
        runProgram(QUILLET_TOOL_PROGRAM, {"phone", "create", volume}).exitStatus != 0)
        return fail("could not set up " + folder.path().string(), ""), 1;

    PrivateBus bus(folder.path());
    StandInDaemon daemon(folder.path() / "daemon.log");
    if (!bus.start() || !daemon.start())
        return fail("no bus or no stand-in", daemon.log()), 1;
    const pid_t watcherPid = startProgram(watcher, {}, watcherLog);
    const pid_t linkPid = startProgram(QUILLET_TOOL_PROGRAM, {"phone", "link", volume}, linkLog);
    const bool started =
        watcherPid > 0 && linkPid > 0 &&
        waitUntil([&] { return countOf(readFile(watcherLog), "StartDB End") == 1; }) &&
        waitUntil([&] { return countOf(readFile(linkLog), "no paired phone is reachable") == 1; }) &&
        daemon.setReachable(true) &&
        waitUntil([&] { return countOf(readFile(linkLog), "asked for its conversations") == 1; });

    const int inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ::inotify_add_watch(inotifyFd, folder.path().c_str(), IN_MODIFY | IN_DELETE | IN_CLOSE_WRITE);
    sqlite3* db = nullptr;
    sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_busy_handler(db, retryShortly, nullptr);
    const std::filesystem::path journal = folder.path() / "data.db-journal";

    constexpr int kWarmUp = 5;
    const std::int64_t firstDateMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::vector<double> latencies;
    bool ok = started || fail("the watcher or the link did not start", readFile(watcherLog) + readFile(linkLog));
    for (int i = 1; ok && i <= kWarmUp + messages; ++i) {
        const std::string body = "[KB카드]홍*동님 03/02 13:05 가게 " + std::to_string(i) + "원 사용";
        Clock::time_point committed;
        ok = daemon.post(StandInDaemon::receiveCommand(i, 1, firstDateMs + i * 1000, "+8215881788", body)) &&
             waitForRows(inotifyFd, db, journal, i, committed);
        std::optional<Clock::time_point> emitted;
        ok = ok && waitUntil([&] { return (emitted = emittedAt(daemon.log(), i)).has_value(); });
        if (!ok)
            fail("message " + std::to_string(i) + " was not stored within ten seconds", readFile(linkLog));
        else if (i > kWarmUp)
            latencies.push_back(std::chrono::duration<double, std::milli>(committed - *emitted).count());
    }
    sqlite3_close(db);
    ::close(inotifyFd);
    stopChild(linkPid);
    stopChild(watcherPid, SIGKILL);
    if (!ok || latencies.empty())
        return 1;

    std::sort(latencies.begin(), latencies.end());
    const auto percentile = [&](double p) {
        const std::size_t rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(latencies.size())));
        return latencies[std::min(latencies.size(), std::max<std::size_t>(rank, 1)) - 1];
    };
    std::printf("link_bench: %zu messages, each a signal of the daemon -> row committed in data.db by QuilletWatch\n",
                latencies.size());
    std::printf("  latency median %.2f ms, p99 %.2f ms, worst %.2f ms (target p99 < 20 ms)\n", percentile(0.5),
                percentile(0.99), latencies.back());
    return 0;
}
