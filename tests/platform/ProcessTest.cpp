#include "platform/ProcessList.h"
#include "platform/ProcessStart.h"
#include "platform/ShowMode.h"
#include "platform/TextConvert.h"
#include "ProcessProbe.h"
#include "ScratchFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

const std::filesystem::path kSleeper = QUILLET_TEST_SLEEPER;

const ProcessEntry* entryOf(const std::vector<ProcessEntry>& entries, pid_t pid)
{
    for (const ProcessEntry& entry : entries)
        if (entry.pid == pid)
            return &entry;
    return nullptr;
}

// A sleeper started detached under a name of the test's choosing; killed at the end if still there.
class DetachedSleeper {
public:
    DetachedSleeper(const ScratchFolder& folder, const std::string& name) : path_(folder.path() / name)
    {
        started_ = copyProgram(kSleeper, path_) && startDetachedProgram(path_.string(), kShowModeMinimized);
        if (started_)
            waitUntil([&] { return !pidsRunning(path_).empty(); });
        const std::vector<pid_t> pids = pidsRunning(path_);
        pid_ = pids.empty() ? 0 : pids.front();
    }
    ~DetachedSleeper()
    {
        if (pid_ > 0 && isAlive(pid_))
            ::kill(pid_, SIGKILL);
    }
    bool started() const { return started_ && pid_ > 0; }
    pid_t pid() const { return pid_; }

private:
    std::filesystem::path path_;
    bool started_ = false;
    pid_t pid_ = 0;
};

} // namespace

TEST(ProcessList, ExecutableFileNameIsTheBareNameOfTheLinkTarget)
{
    const struct {
        const char* target;
        std::u16string_view name;
    } cases[] = {
        {"/opt/quillet/QuilletWatch", u"QuilletWatch"},
        {"/opt/quillet/QuilletBook (deleted)", u"QuilletBook"},
        {"/QuilletBook", u"QuilletBook"},
        {"/home/user/가계부/QuilletWatch", u"QuilletWatch"},
        {"/home/user/bin/퀼렛", u"퀼렛"},
        {"/opt/quillet/QuilletWatch.exe", u"QuilletWatch.exe"},
        {"/opt/quillet/ (deleted)", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exeFileNameOf(c.target), c.name) << c.target;
}

TEST(ProcessList, SnapshotHoldsTheCallersProgramsInPidOrderAndNoKernelThreads)
{
    std::vector<ProcessEntry> entries;
    ASSERT_TRUE(takeProcessSnapshot(entries));

    const ProcessEntry* self = entryOf(entries, ::getpid());
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->exeFile, u"platform_tests");
    EXPECT_EQ(entryOf(entries, 2), nullptr) << "kthreadd runs no program file";
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                               [](const ProcessEntry& a, const ProcessEntry& b) { return a.pid < b.pid; }));
}

TEST(ProcessList, AnotherUsersProcessIsNeitherListedNorKilled)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "starting a process as another user needs root";
    ScratchFolder folder;
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    const std::string name = uniqueProgramName();
    const std::filesystem::path program = folder.path() / name;
    ASSERT_TRUE(copyProgram(kSleeper, program));

    constexpr uid_t nobody = 65534;
    const pid_t stranger = ::fork();
    ASSERT_GE(stranger, 0);
    if (stranger == 0) {
        if (::setgid(nobody) == 0 && ::setuid(nobody) == 0)
            ::execl(program.c_str(), program.c_str(), nullptr);
        ::_exit(127);
    }
    ASSERT_TRUE(waitUntil([&] { return readLink("/proc/" + std::to_string(stranger) + "/exe") == program.string(); }));

    std::vector<ProcessEntry> entries;
    ASSERT_TRUE(takeProcessSnapshot(entries));
    EXPECT_EQ(entryOf(entries, stranger), nullptr);
    EXPECT_FALSE(terminateProcess(ProcessEntry{stranger, toUtf16(name)}));
    EXPECT_TRUE(isAlive(stranger));

    ::kill(stranger, SIGKILL);
    ::waitpid(stranger, nullptr, 0);
}

TEST(ProcessStart, StartsDetachedWithTheShowModeAndNothingOfTheCaller)
{
    ScratchFolder folder;
    // A descriptor the caller forgot to mark close-on-exec must not reach the started program. It
    // points at a file of this test's own, since a sanitizer's runtime opens files of its own while
    // the started program sets itself up.
    const std::filesystem::path marker = folder.file("leaky");
    std::ofstream(marker) << "open in the caller only";
    const int leaky = ::open(marker.c_str(), O_RDONLY);
    ASSERT_GE(leaky, 0);
    ::setenv(kShowModeVariable, "5", 1);
    DetachedSleeper sleeper(folder, uniqueProgramName());
    ::unsetenv(kShowModeVariable);
    ::close(leaky);
    ASSERT_TRUE(sleeper.started());

    const pid_t pid = sleeper.pid();
    EXPECT_NE(statusField(pid, "PPid"), std::to_string(::getpid())) << "the program must not be our child";
    EXPECT_EQ(::getsid(pid), pid) << "a session of its own";
    const std::vector<std::string> environment = startedEnvironmentOf(pid);
    EXPECT_EQ(std::count(environment.begin(), environment.end(), "QUILLET_SHOW_MODE=6"), 1);
    EXPECT_EQ(std::count(environment.begin(), environment.end(), "QUILLET_SHOW_MODE=5"), 0);
    EXPECT_FALSE(holdsOpen(pid, marker)) << "the caller's descriptor reached the program";
    for (const char* standard : {"0", "1", "2"})
        EXPECT_TRUE(std::filesystem::exists("/proc/" + std::to_string(pid) + "/fd/" + standard)) << standard;
    EXPECT_TRUE(zombieChildren().empty());
}

TEST(ProcessStart, MissingOrNonExecutableProgramIsRefused)
{
    ScratchFolder folder;
    const std::filesystem::path plainFile = folder.path() / "QuilletBook";
    std::ofstream(plainFile) << "not a program";
    ::chmod(plainFile.c_str(), 0644);

    EXPECT_FALSE(startDetachedProgram((folder.path() / "QuilletWatch").string(), kShowModeNormal));
    EXPECT_FALSE(startDetachedProgram(plainFile.string(), kShowModeNormal));
    EXPECT_FALSE(startDetachedProgram(folder.path().string(), kShowModeNormal));
    EXPECT_TRUE(zombieChildren().empty());
}

TEST(ProcessTerminate, KillsTheProcessButNotAPidThatNowRunsAnotherProgram)
{
    ScratchFolder folder;
    const std::string name = uniqueProgramName();
    DetachedSleeper sleeper(folder, name);
    ASSERT_TRUE(sleeper.started());

    // The same pid with another program name stands for a pid reused since the snapshot.
    EXPECT_FALSE(terminateProcess(ProcessEntry{sleeper.pid(), toUtf16(uniqueProgramName())}));
    EXPECT_TRUE(isAlive(sleeper.pid()));

    EXPECT_TRUE(terminateProcess(ProcessEntry{sleeper.pid(), toUtf16(name)}));
    EXPECT_TRUE(waitForEnd(sleeper.pid()));
    EXPECT_FALSE(terminateProcess(ProcessEntry{sleeper.pid(), toUtf16(name)}));
    EXPECT_TRUE(zombieChildren().empty());
}

TEST(ShowMode, ComesFromTheEnvironmentAndDefaultsToNormal)
{
    const struct {
        const char* value;
        int mode;
    } cases[] = {{nullptr, kShowModeNormal}, {"6", kShowModeMinimized}, {"5", kShowModeNormal},
                 {"", kShowModeNormal},      {"6x", kShowModeNormal},    {"minimized", kShowModeNormal}};
    for (const auto& c : cases) {
        if (c.value)
            ::setenv(kShowModeVariable, c.value, 1);
        else
            ::unsetenv(kShowModeVariable);
        EXPECT_EQ(startupShowMode(), c.mode) << (c.value ? c.value : "(unset)");
    }
    ::unsetenv(kShowModeVariable);
}
