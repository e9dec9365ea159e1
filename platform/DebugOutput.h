#pragma once
// The debug output: where traces go. One sink per process; stderr (as UTF-8) unless a test or a
// program installs its own. The sink receives raw text exactly as written, line ends included.

#include <functional>
#include <string_view>

using DebugSink = std::function<void(std::u16string_view text)>;

// Installs a sink and gives back the one it replaces. An empty sink restores stderr.
DebugSink setDebugSink(DebugSink sink);

// Writes text to the debug output as it stands, without formatting or line end.
void DebugOutput(std::u16string_view text);
