#include "platform/DebugOutput.h"

#include "platform/PrivateFiles.h"
#include "platform/TextConvert.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <fcntl.h>

namespace {

void writeTo(std::FILE* file, std::u16string_view text)
{
    const std::string utf8 = toUtf8(text);
    std::fwrite(utf8.data(), 1, utf8.size(), file);
    std::fflush(file);
}

void writeToStderr(std::u16string_view text) { writeTo(stderr, text); }

// Where traces go without a sink of the program's own, read once from QUILLET_TRACE.
std::FILE* defaultTraceFile()
{
    static std::FILE* const file = []() -> std::FILE* {
        const char* setting = std::getenv("QUILLET_TRACE");
        // "0" reads as "off" to anyone who writes 1 for on; it never means a file named 0.
        if (!setting || !*setting || std::strcmp(setting, "0") == 0)
            return nullptr;
        if (std::strcmp(setting, "1") == 0)
            return stderr;
        // A new trace file is the user's alone: traces quote the texts they read.
        std::FILE* log = nullptr;
        if (const int fd = createPrivateFile(setting, O_WRONLY | O_APPEND); fd >= 0)
            log = ::fdopen(fd, "a");
        else if (errno == EEXIST)
            log = std::fopen(setting, "a");
        if (!log)
            std::fprintf(stderr, "QUILLET_TRACE: cannot append to %s: %s\n", setting, std::strerror(errno));
        return log;
    }();
    return file;
}

DebugSink& currentSink()
{
    static DebugSink sink;
    return sink;
}

} // namespace

DebugSink setDebugSink(DebugSink sink)
{
    return std::exchange(currentSink(), std::move(sink));
}

DebugSink standardErrorSink() { return writeToStderr; }

DebugSink commandSink(bool showTraces)
{
    return showTraces ? standardErrorSink() : DebugSink([](std::u16string_view) {});
}

void DebugOutput(std::u16string_view text)
{
    const DebugSink& sink = currentSink();
    if (sink) {
        sink(text);
    } else if (std::FILE* file = defaultTraceFile()) {
        writeTo(file, text);
    }
}

bool DebugOutputWanted() { return static_cast<bool>(currentSink()) || defaultTraceFile() != nullptr; }
