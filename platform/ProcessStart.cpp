/*
 * Prepares the spawn arguments in the caller, forks an intermediate that makes one posix_spawn
 * call, and carries the outcome back in its exit status. SpawnSetup owns the strings, pointer
 * arrays and spawn attributes; fork copies the caller's memory, so the intermediate finds them
 * ready at the same addresses. The caller blocks until the intermediate has ended, not until the
 * program has.
 */
#include "platform/ProcessStart.h"

#include "platform/ShowMode.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The caller's environment with the show mode in place of any it had.
std::vector<std::string> environmentWithShowMode(int showMode)
{
    const std::string prefix = std::string(kShowModeVariable) + "=";
    std::vector<std::string> result;
    for (char** variable = environ; variable && *variable; ++variable) {
        // The prefix includes the "=", so QUILLET_SHOW_MODE=5 is dropped but a longer name that
        // merely begins the same way is kept.
        if (std::strncmp(*variable, prefix.c_str(), prefix.size()) != 0)
            result.emplace_back(*variable);
    }
    result.push_back(prefix + std::to_string(showMode));
    return result;
}

// Everything the intermediate needs, prepared before fork so that the intermediate itself only
// calls posix_spawn and _exit.
class SpawnSetup {
public:
    SpawnSetup(const std::string& path, int showMode)
        : path_(path), environment_(environmentWithShowMode(showMode))
    {
        // Both arrays point into path_ and environment_, so those strings must not change from
        // here on; a null pointer ends each array.
        argv_ = {path_.data(), nullptr};
        for (std::string& variable : environment_)
            envp_.push_back(variable.data());
        envp_.push_back(nullptr);

        ready_ = ::posix_spawnattr_init(&attr_) == 0;
        if (ready_ && ::posix_spawn_file_actions_init(&actions_) != 0) {
            ::posix_spawnattr_destroy(&attr_);
            ready_ = false;
        }
        if (!ready_)
            return;
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        // A signal mask and ignored signals would survive exec, hence the explicit resets; closing
        // starts at descriptor 3.
        ready_ = ::posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK |
                                                        POSIX_SPAWN_SETSIGDEF) == 0 &&
                 ::posix_spawnattr_setsigmask(&attr_, &none) == 0 &&
                 ::posix_spawnattr_setsigdefault(&attr_, &all) == 0 &&
                 ::posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1) == 0;
    }
    ~SpawnSetup()
    {
        ::posix_spawn_file_actions_destroy(&actions_);
        ::posix_spawnattr_destroy(&attr_);
    }
    // A copy's pointer arrays would still point into the source's strings.
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    bool ready() const { return ready_; }

    // Runs in the intermediate: 0 when the program was executed, else the spawn's error code.
    int spawn()
    {
        pid_t program;
        return ::posix_spawn(&program, path_.c_str(), &actions_, &attr_, argv_.data(), envp_.data());
    }

private:
    std::string path_;
    std::vector<std::string> environment_;
    std::vector<char*> argv_;
    std::vector<char*> envp_;
    posix_spawnattr_t attr_{};
    posix_spawn_file_actions_t actions_{};
    bool ready_ = false;
};

} // namespace

bool startDetachedProgram(const std::string& path, int showMode)
{
    SpawnSetup setup(path, showMode);
    if (!setup.ready())
        return false;

    const pid_t intermediate = ::fork();
    if (intermediate < 0)
        return false;
    // _exit skips the exit handlers and stdio buffers inherited from the caller, which exit would
    // run and flush a second time.
    if (intermediate == 0)
        ::_exit(setup.spawn() == 0 ? 0 : 1);

    int status = 0;
    pid_t waited;
    // A signal handler in the caller can interrupt the wait; giving up then would leave the
    // intermediate unreaped.
    while ((waited = ::waitpid(intermediate, &status, 0)) < 0 && errno == EINTR) {
    }
    return waited == intermediate && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
