#pragma once
// The debug output: where traces go. One sink per process. Tests and programs may install their
// own; without one, traces are for developers only and go where QUILLET_TRACE says: unset,
// empty or "0", nowhere; "1", standard error (as UTF-8); any other value, appended to the file of that
// path. The sink receives raw text exactly as written, line ends included.

#include <functional>
#include <string_view>

using DebugSink = std::function<void(std::u16string_view text)>;

// Installs a sink and gives back the one it replaces. An empty sink restores the default.
DebugSink setDebugSink(DebugSink sink);

// A sink that writes to standard error, for a command asked to show its traces.
DebugSink standardErrorSink();

// A command's sink: standard error when it is asked to show its traces, else one that drops them.
DebugSink commandSink(bool showTraces);

// Writes text to the debug output as it stands, without formatting or line end.
void DebugOutput(std::u16string_view text);

// Whether anything receives the debug output: a sink, or the trace QUILLET_TRACE asks for. Without
// either a trace is not even formatted (a list of thousands of rows traces each).
bool DebugOutputWanted();
