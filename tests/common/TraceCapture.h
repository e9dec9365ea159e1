#pragma once
// Collects what the code under test writes to the debug output, for as long as it lives.

#include "platform/DebugOutput.h"

#include <string>
#include <vector>

class TraceCapture {
public:
    TraceCapture()
        : previous_(setDebugSink([this](std::u16string_view text) { raw_ += text; }))
    {
    }
    ~TraceCapture() { setDebugSink(std::move(previous_)); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // Everything written, as it was written.
    const std::u16string& raw() const { return raw_; }

    // The writes split at each carriage return + line feed (the end DebugTrace puts on a trace).
    std::vector<std::u16string> lines() const
    {
        std::vector<std::u16string> result;
        std::size_t start = 0;
        for (std::size_t end; (end = raw_.find(u"\r\n", start)) != std::u16string::npos; start = end + 2)
            result.push_back(raw_.substr(start, end - start));
        if (start < raw_.size())
            result.push_back(raw_.substr(start));
        return result;
    }

    bool contains(std::u16string_view line) const
    {
        for (const std::u16string& l : lines())
            if (l == line)
                return true;
        return false;
    }

    void clear() { raw_.clear(); }

private:
    std::u16string raw_;
    DebugSink previous_;
};
