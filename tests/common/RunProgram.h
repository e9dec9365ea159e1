#pragma once
// Runs a real program to its end and gives its exit status and what it wrote: the one way tests
// run a program to its end.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// Strings as exec wants them: a null-ended array of pointers into the strings kept beside it.
class ExecStrings {
public:
    explicit ExecStrings(std::vector<std::string> strings) : strings_(std::move(strings))
    {
        for (std::string& text : strings_)
            pointers_.push_back(text.data());
        pointers_.push_back(nullptr);
    }
    ExecStrings(const ExecStrings&) = delete;
    ExecStrings& operator=(const ExecStrings&) = delete;

    char** data() { return pointers_.data(); }

private:
    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
};

// The program's path followed by its arguments.
inline std::vector<std::string> commandWords(const std::filesystem::path& program,
                                             const std::vector<std::string>& arguments)
{
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return words;
}

// Starts the program named by argv[0] as a child of this process, in the environment given, with the
// descriptors as its standard input, output and error (-1 leaves this process's own). Gives its pid,
// or -1 when it could not be started.
inline pid_t spawnChild(ExecStrings& argv, char** envp, int in, int out, int err)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::pair<int, int> streams[] = {{in, STDIN_FILENO}, {out, STDOUT_FILENO}, {err, STDERR_FILENO}};
    for (const auto& [file, stream] : streams)
        if (file >= 0)
            posix_spawn_file_actions_adddup2(&actions, file, stream);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, argv.data()[0], &actions, nullptr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : -1;
}

struct ProgramRun {
    int exitStatus = -1; // -1 when it could not be started or did not exit normally
    int signal = 0;      // the signal that ended it, 0 when it exited
    std::string out;
    std::string err;
};

namespace program_run_detail {

// A file in memory holding the text, read from its start.
inline int memoryFileWith(std::string_view text)
{
    const int file = ::memfd_create("program-input", MFD_CLOEXEC);
    for (std::size_t written = 0; file >= 0 && written < text.size();) {
        const ssize_t length = ::write(file, text.data() + written, text.size() - written);
        if (length <= 0)
            break;
        written += static_cast<std::size_t>(length);
    }
    if (file >= 0)
        ::lseek(file, 0, SEEK_SET);
    return file;
}

inline std::string wholeMemoryFile(int file)
{
    std::string text;
    char buffer[65536];
    for (ssize_t got; (got = ::pread(file, buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

} // namespace program_run_detail

// Runs the program with the arguments and the input on its standard input, in this process's
// environment, and waits for its end. Input and outputs are memory files rather than pipes: a
// huge input or output cannot stall, and a program that starts others and hands its output on to
// them is not waited for beyond its own end.
inline ProgramRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                             std::string_view input = {})
{
    using namespace program_run_detail;
    ProgramRun run;
    const int in = memoryFileWith(input);
    const int out = ::memfd_create("program-output", MFD_CLOEXEC);
    const int err = ::memfd_create("program-errors", MFD_CLOEXEC);
    if (in >= 0 && out >= 0 && err >= 0) {
        ExecStrings argv(commandWords(program, arguments));
        const pid_t child = spawnChild(argv, environ, in, out, err);
        int status = 0;
        if (child > 0 && ::waitpid(child, &status, 0) == child) {
            if (WIFEXITED(status))
                run.exitStatus = WEXITSTATUS(status);
            else if (WIFSIGNALED(status))
                run.signal = WTERMSIG(status);
        }
        run.out = wholeMemoryFile(out);
        run.err = wholeMemoryFile(err);
    }
    for (int file : {in, out, err})
        if (file >= 0)
            ::close(file);
    return run;
}
