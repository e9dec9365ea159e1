/*
 * Finds, stops and starts a program by its file name. IsProcessRunning and StopProcess each take a
 * new snapshot of the process list and search it with findFirst, while StartProcess builds a path
 * beside the calling program. All three drop the ".exe" suffix through programFileOf first.
 */
#include "companion/CompanionProcess.h"

#include "platform/DebugOutput.h"
#include "platform/ModuleDirectory.h"
#include "platform/ProcessList.h"
#include "platform/ProcessStart.h"
#include "platform/TextConvert.h"

#include <vector>

namespace {

constexpr std::u16string_view kExeSuffix = u".exe";

void traceVisitedProcess(const ProcessEntry& entry)
{
    DebugOutput(u"===================================================");
    DebugOutput(u"\r\n");
    DebugOutput(u"Process Exe:");
    DebugOutput(entry.exeFile);
    DebugOutput(u"\r\n");
}

// Walks the list up to the first process running the named program; nullptr when there is none
// (or no list).
const ProcessEntry* findFirst(const std::vector<ProcessEntry>& entries, std::u16string_view exeName)
{
    const std::u16string wanted = programFileOf(exeName);
    for (const ProcessEntry& entry : entries) {
        // Comes before the comparison, so the process that matches is traced too, and those after
        // it are not.
        traceVisitedProcess(entry);
        if (entry.exeFile == wanted)
            return &entry;
    }
    return nullptr;
}

} // namespace

std::u16string programFileOf(std::u16string_view exeName)
{
    // Case counts here as well: "QuilletBook.EXE" keeps its suffix.
    if (exeName.ends_with(kExeSuffix))
        exeName.remove_suffix(kExeSuffix.size());
    return std::u16string(exeName);
}

std::u16string companionPath(std::u16string_view exeName)
{
    return joinModulePath(GetModuleDirectory(), programFileOf(exeName));
}

bool IsProcessRunning(std::u16string_view exeName)
{
    std::vector<ProcessEntry> entries;
    // A failed snapshot looks to the caller just like a program that is not running.
    if (!takeProcessSnapshot(entries))
        return false;
    return findFirst(entries, exeName) != nullptr;
}

bool StopProcess(std::u16string_view exeName)
{
    std::vector<ProcessEntry> entries;
    if (!takeProcessSnapshot(entries))
        return false;
    const ProcessEntry* first = findFirst(entries, exeName);
    // first points into entries, so the list must stay alive and unchanged until the kill is done.
    return first && terminateProcess(*first);
}

bool StartProcess(std::u16string_view exeName, int showMode)
{
    return startDetachedProgram(toUtf8(companionPath(exeName)), showMode);
}
