#pragma once
// How QuilletWatch and QuilletBook find, stop and start each other: by the executable file name
// alone ("QuilletWatch.exe", "QuilletBook.exe"), through the process list of the calling user.
// There is no other channel between the two programs.
//
// A name maps to the program file by dropping its ".exe" suffix; names are compared whole and with
// case, so "quilletwatch.exe" never finds QuilletWatch. While walking the list, every process
// visited writes five pieces to the debug output: a line of '=', a line end, "Process Exe:", its
// file name and a line end.

#include <string>
#include <string_view>

inline constexpr std::u16string_view kWatcherExeName = u"QuilletWatch.exe";
inline constexpr std::u16string_view kBookExeName = u"QuilletBook.exe";

// "QuilletBook.exe" -> "QuilletBook"; a name without the suffix is kept as it is.
std::u16string programFileOf(std::u16string_view exeName);

// The program file beside the calling program: GetModuleDirectory() + "/" + programFileOf(name).
std::u16string companionPath(std::u16string_view exeName);

// true when a process of the calling user runs a program of exactly that name.
bool IsProcessRunning(std::u16string_view exeName);

// Kills the first such process in the list (lowest pid) and no other. true when it was killed;
// false when none runs or the kill was refused.
bool StopProcess(std::u16string_view exeName);

// Starts the program beside the calling program with the show mode (kShowModeNormal,
// kShowModeMinimized) without waiting for it. true when it was started; false when the file is
// missing or cannot be executed.
bool StartProcess(std::u16string_view exeName, int showMode);
