#include "platform/DebugOutput.h"

#include "platform/TextConvert.h"

#include <cstdio>
#include <utility>

namespace {

void writeToStderr(std::u16string_view text)
{
    const std::string utf8 = toUtf8(text);
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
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

void DebugOutput(std::u16string_view text)
{
    const DebugSink& sink = currentSink();
    if (sink)
        sink(text);
    else
        writeToStderr(text);
}
