// How soon a message delivered by `quillet phone deliver` is announced in a listening process: a
// child process opens the store with a window as QuilletWatch does and reports the moment each
// message 1021 is posted; this process runs `quillet phone deliver` 200 times, one after the other,
// and compares. Target: 99th percentile under 20 ms after deliver returned.
//
// Times are CLOCK_MONOTONIC, which both processes share. A negative figure means the message was
// posted before the deliver process had finished exiting.

#include "msgstore/MessageStore.h"
#include "platform/DebugOutput.h"
#include "platform/DevicePath.h"
#include "platform/TextConvert.h"
#include "platform/WindowMessages.h"
#include "volume/EdbNotifications.h"
#include "volume/PhoneInbox.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kMessages = 200;

std::int64_t monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

bool writeAll(int fd, const void* data, std::size_t size)
{
    return ::write(fd, data, size) == static_cast<ssize_t>(size);
}

bool readAll(int fd, void* data, std::size_t size)
{
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = ::read(fd, bytes, size);
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// The listening process: the watcher's loop, reporting the time of every posted notification.
int listen(const std::string& root, int report)
{
    setDebugSink([](std::u16string_view) {});
    setDeviceRoot(toUtf16(root));
    int posted = 0;
    setWindowMessagePoster([report, &posted](WindowHandle, std::uint32_t message, void* notification) {
        const std::int64_t at = monotonicNs();
        if (message == kEdbNotificationMessage && GetNotificationType(static_cast<EdbNotification*>(notification)) == 1025) {
            writeAll(report, &at, sizeof at);
            ++posted;
        }
        FreeNotification();
        return true;
    });
    int window = 0;
    const int descriptor = edbNotificationDescriptor();
    const std::int64_t ready = StartDB(&window, u"\\mms.edb") ? 0 : -1;
    writeAll(report, &ready, sizeof ready);
    while (ready == 0 && posted < kMessages) {
        pollfd watched{descriptor, POLLIN, 0};
        if (::poll(&watched, 1, 10'000) <= 0)
            return 1;
        edbDispatchNotifications();
    }
    return 0;
}

bool deliver(const std::string& volume, int index)
{
    const std::string body = "[KB카드]홍길동님 03/02 13:05 스타벅스 " + std::to_string(1000 + index) + "원 사용";
    const char* argv[] = {QUILLET_TOOL, "phone", "deliver", volume.c_str(), "--sender", "15881788",
                          "--body", body.c_str(), nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, QUILLET_TOOL, nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return false;
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const std::size_t index = std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()));
    return values[index];
}

} // namespace

int main(int, char** argv)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quillet-latency-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return 1;
    const std::string root = pattern;
    const std::string volume = root + "/mms.edb";
    int error = 0;
    if (!createInboxVolume(volume, error)) {
        std::fprintf(stderr, "could not make %s\n", volume.c_str());
        return 1;
    }

    int report[2];
    if (::pipe(report) != 0)
        return 1;
    const pid_t listener = ::fork();
    if (listener == 0) {
        ::close(report[0]);
        ::_exit(listen(root, report[1]));
    }
    ::close(report[1]);

    std::vector<double> afterReturn, fromStart;
    std::int64_t ready = -1;
    bool ok = readAll(report[0], &ready, sizeof ready) && ready == 0;
    for (int i = 0; ok && i < kMessages; ++i) {
        const std::int64_t started = monotonicNs();
        ok = deliver(volume, i);
        const std::int64_t returned = monotonicNs();
        std::int64_t posted = 0;
        ok = ok && readAll(report[0], &posted, sizeof posted);
        afterReturn.push_back(static_cast<double>(posted - returned) / 1e6);
        fromStart.push_back(static_cast<double>(posted - started) / 1e6);
    }
    int status = 0;
    ::waitpid(listener, &status, 0);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    if (!ok) {
        std::fprintf(stderr, "the listener did not report every message\n");
        return 1;
    }

    std::printf("command: %s\n", argv[0]);
    std::printf("notification latency over %d messages delivered by quillet phone deliver\n", kMessages);
    std::printf("  posted after deliver returned:  median %7.3f ms   p99 %7.3f ms   max %7.3f ms   (target p99 < 20 ms)\n",
                percentile(afterReturn, 0.5), percentile(afterReturn, 0.99), percentile(afterReturn, 1.0));
    std::printf("  posted after deliver started:   median %7.3f ms   p99 %7.3f ms   max %7.3f ms\n",
                percentile(fromStart, 0.5), percentile(fromStart, 0.99), percentile(fromStart, 1.0));
    return 0;
}
