/*
 * Checks finding, stopping and starting companion programs against real processes. Copies of a
 * sleeper program run under names made for each test, and /proc shows which of them live, while
 * the debug output shows which processes a walk visited. Starting is checked through a probe
 * program run from a scratch folder, because the companion is looked for beside its caller.
 * Processes change state on their own time, so the tests wait for a start or an end before they
 * look at its result.
 */
#include "companion/CompanionProcess.h"

#include "platform/ProcessStart.h"
#include "platform/ShowMode.h"
#include "platform/TextConvert.h"
#include "ProcessProbe.h"
#include "ScratchFolder.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

namespace {

const std::filesystem::path kSleeper = QUILLET_TEST_SLEEPER;
const std::filesystem::path kProbe = QUILLET_COMPANION_PROBE;

// A program name no other test or program on this machine uses, so that stopping it can only
// reach this test's own processes.
std::string uniqueProgramName()
{
    static int counter = 0;
    return "QuilletProbe" + std::to_string(::getpid()) + "x" + std::to_string(++counter);
}

// Copies of the sleeper running under one program name, killed at the end if still there.
class RunningCopies {
public:
    // On any failure this returns early and leaves pids_ empty, so a test has to check the size of
    // pids() before it indexes. Copies start one at a time, each waiting for the count to grow:
    // with two, the first wait ends at 1 and the second at 2.
    RunningCopies(const ScratchFolder& folder, const std::string& name, int count) : program_(folder.path() / name)
    {
        if (!copyProgram(kSleeper, program_))
            return;
        for (int i = 0; i < count; ++i) {
            const std::size_t before = pidsRunning(program_).size();
            if (!startDetachedProgram(program_.string(), kShowModeNormal) ||
                !waitUntil([&] { return pidsRunning(program_).size() > before; }))
                return;
        }
        pids_ = pidsRunning(program_);
    }
    // Looks the processes up again by path instead of using pids_, which is empty after a failed
    // start and may name processes that have ended since. The scratch folder must outlive this
    // object: once the file is deleted, /proc marks the link as deleted and the path no longer
    // matches.
    ~RunningCopies()
    {
        for (pid_t pid : pidsRunning(program_))
            ::kill(pid, SIGKILL);
    }
    const std::vector<pid_t>& pids() const { return pids_; }

private:
    std::filesystem::path program_;
    std::vector<pid_t> pids_;
};

// The walk writes, per visited process, a line of '=' and "Process Exe:<name>"; gives the names in
// order, or nothing when a piece is out of shape.
std::vector<std::u16string> visitedNames(const TraceCapture& capture, bool& wellFormed)
{
    const std::u16string separator(51, u'=');
    const std::vector<std::u16string> lines = capture.lines();
    std::vector<std::u16string> names;
    // lines() also returns a last piece without a line end, so the ending is checked on the raw
    // text. An empty capture counts as badly formed.
    wellFormed = lines.size() % 2 == 0 && capture.raw().ends_with(u"\r\n");
    for (std::size_t i = 0; wellFormed && i < lines.size(); i += 2) {
        wellFormed = lines[i] == separator && lines[i + 1].starts_with(u"Process Exe:");
        // "Process Exe:" is 12 characters long; the rest of the line is the name.
        if (wellFormed)
            names.push_back(lines[i + 1].substr(12));
    }
    return names;
}

} // namespace

// The suffix is dropped once and only in lower case: QuilletBook.exe.exe keeps one .exe,
// QuilletBook.EXE is left alone, and a bare .exe gives an empty name.
TEST(CompanionProcess, ExeNamesMapToProgramFilesByDroppingTheSuffix)
{
    const struct {
        std::u16string_view exeName;
        std::u16string_view file;
    } cases[] = {
        {u"QuilletWatch.exe", u"QuilletWatch"}, {u"QuilletBook.exe", u"QuilletBook"},
        {u"QuilletBook", u"QuilletBook"},       {u"QuilletBook.EXE", u"QuilletBook.EXE"},
        {u"QuilletBook.exe.exe", u"QuilletBook.exe"}, {u".exe", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(programFileOf(c.exeName), c.file) << toUtf8(c.exeName);
}

TEST(CompanionProcess, NamesAreComparedWholeAndWithCase)
{
    ScratchFolder folder;
    const std::string name = uniqueProgramName();
    RunningCopies copies(folder, name, 1);
    ASSERT_EQ(copies.pids().size(), 1u);

    // For a name such as QuilletProbe4321x1 the near misses are the lower-case form,
    // QuilletProbe4321x, QuilletProbe4321x10 and uilletProbe4321x1. The kernel's short process
    // name holds 15 characters, here QuilletProbe432, too few to tell some of these apart.
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    const struct {
        std::string exeName;
        bool running;
    } cases[] = {
        {name + ".exe", true},
        {name, true},
        {lower + ".exe", false},
        {name.substr(0, name.size() - 1) + ".exe", false},
        {name + "0.exe", false},
        {name.substr(1) + ".exe", false},
        {name + ".EXE", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsProcessRunning(toUtf16(c.exeName)), c.running) << c.exeName;
}

TEST(CompanionProcess, StopKillsOnlyTheFirstOfTwoAndEndsTheWalkThere)
{
    ScratchFolder folder;
    const std::string name = uniqueProgramName();
    RunningCopies copies(folder, name, 2);
    ASSERT_EQ(copies.pids().size(), 2u);
    // pids() is in ascending order, so the test expects the walk to reach the lower pid first.
    const pid_t first = copies.pids()[0];
    const pid_t second = copies.pids()[1];
    const std::u16string exeName = toUtf16(name + ".exe");

    EXPECT_TRUE(IsProcessRunning(exeName));
    // Made after the IsProcessRunning call, so that the trace holds the walk of StopProcess alone.
    TraceCapture capture;
    EXPECT_TRUE(StopProcess(exeName));
    EXPECT_TRUE(waitForEnd(first));
    EXPECT_TRUE(isAlive(second));

    bool wellFormed = false;
    const std::vector<std::u16string> visited = visitedNames(capture, wellFormed);
    EXPECT_TRUE(wellFormed) << toUtf8(capture.raw());
    ASSERT_FALSE(visited.empty());
    EXPECT_EQ(visited.back(), toUtf16(name)) << "the walk stops at the first match";
    // One visit, not two: the second copy was never reached.
    EXPECT_EQ(std::count(visited.begin(), visited.end(), toUtf16(name)), 1);

    // The first copy is known to have ended, so the same call now finds the second. Its end is
    // awaited as well before the calls that expect false.
    EXPECT_TRUE(StopProcess(exeName));
    EXPECT_TRUE(waitForEnd(second));
    EXPECT_FALSE(StopProcess(exeName));
    EXPECT_FALSE(IsProcessRunning(exeName));
    EXPECT_TRUE(zombieChildren().empty());
}

TEST(CompanionProcess, StopOfAProgramNotRunningVisitsEveryProcessAndGivesFalse)
{
    const std::u16string exeName = toUtf16(uniqueProgramName() + ".exe");
    TraceCapture capture;
    EXPECT_FALSE(StopProcess(exeName));

    bool wellFormed = false;
    const std::vector<std::u16string> visited = visitedNames(capture, wellFormed);
    EXPECT_TRUE(wellFormed) << toUtf8(capture.raw());
    EXPECT_NE(std::find(visited.begin(), visited.end(), u"companion_tests"), visited.end())
        << "the test's own process is in the list";
    // Five separate writes per process: the pieces are not joined into one line by the walk.
    std::size_t writes = 0;
    // Takes the place of the capture's sink for one walk and is put back before the capture ends,
    // as it refers to a local counter.
    const DebugSink previous = setDebugSink([&](std::u16string_view) { ++writes; });
    IsProcessRunning(exeName);
    setDebugSink(previous);
    EXPECT_EQ(writes % 5, 0u);
    // Zero writes would also divide by five, so at least one visited process is required.
    EXPECT_GE(writes, 5u);
}

TEST(CompanionProcess, StartRunsTheProgramBesideTheCallerWithItsShowMode)
{
    ScratchFolder folder;
    const std::string name = uniqueProgramName();
    // The probe is copied into the folder of the program it starts, so that the two lie side by
    // side.
    const std::filesystem::path caller = folder.path() / "companion_probe";
    const std::filesystem::path program = folder.path() / name;
    ASSERT_TRUE(copyProgram(kProbe, caller));
    ASSERT_TRUE(copyProgram(kSleeper, program));

    const ProgramRun run = runProgram(caller, {"start", name + ".exe", "6"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, "true zombies=0\n");
    // The probe has already ended here, so the program is seen to outlive its caller. The
    // environment is read with a wait, since it can be empty while execve is under way.
    ASSERT_TRUE(waitUntil([&] { return !pidsRunning(program).empty(); }));
    const pid_t started = pidsRunning(program).front();
    const std::vector<std::string> environment = startedEnvironmentOf(started);
    EXPECT_NE(std::find(environment.begin(), environment.end(), "QUILLET_SHOW_MODE=6"), environment.end());

    const ProgramRun stop = runProgram(caller, {"stop", name + ".exe"});
    EXPECT_EQ(stop.output, "true zombies=0\n");
    EXPECT_TRUE(waitForEnd(started));

    // This name was never copied into the folder, so there is nothing to start and the probe exits
    // with 1.
    const ProgramRun missing = runProgram(caller, {"start", uniqueProgramName() + ".exe", "5"});
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_EQ(missing.output, "false zombies=0\n");
}
