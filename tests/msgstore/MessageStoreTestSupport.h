#pragma once
// What the message-store tests share: a fresh device root per test, running `quillet phone` as a
// real process, and a window-message poster that keeps what the platform posts.

#include "ScratchFolder.h"
#include "platform/DevicePath.h"
#include "platform/EdbNotifications.h"
#include "platform/EmbeddedDatabase.h"
#include "platform/TextConvert.h"
#include "platform/WindowMessages.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace msgstore_test {

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program with arguments and standard input to its end; the exit code is -1 when it could
// not be started or did not exit normally.
inline ProgramRun runProgram(const std::vector<std::string>& arguments, const std::string& input = {})
{
    // A program that ends without reading its input must fail the write, not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    ProgramRun run;
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) || ::pipe2(out, O_CLOEXEC) || ::pipe2(err, O_CLOEXEC))
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);

    std::size_t written = 0;
    int toChild = in[1];
    if (input.empty()) {
        ::close(toChild);
        toChild = -1;
    }
    bool outOpen = true, errOpen = true;
    while (spawned == 0 && (outOpen || errOpen)) {
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {toChild, POLLOUT, 0}};
        if (::poll(fds, toChild >= 0 ? 3 : 2, -1) < 0)
            break;
        char buffer[4096];
        for (int i = 0; i < 2; ++i) {
            bool& open = i == 0 ? outOpen : errOpen;
            if (open && (fds[i].revents & (POLLIN | POLLHUP))) {
                const ssize_t length = ::read(fds[i].fd, buffer, sizeof buffer);
                if (length <= 0)
                    open = false;
                else
                    (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(length));
            }
        }
        if (toChild >= 0 && (fds[2].revents & (POLLOUT | POLLERR))) {
            const ssize_t length = ::write(toChild, input.data() + written, input.size() - written);
            if (length > 0)
                written += static_cast<std::size_t>(length);
            if (length <= 0 || written == input.size()) {
                ::close(toChild);
                toChild = -1;
            }
        }
    }
    if (toChild >= 0)
        ::close(toChild);
    ::close(out[0]);
    ::close(err[0]);
    int status = 0;
    if (spawned == 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

// `quillet phone ...` as a real process.
inline ProgramRun phone(const std::vector<std::string>& arguments, const std::string& input = {})
{
    std::vector<std::string> command = {QUILLET_TOOL, "phone"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runProgram(command, input);
}

struct PostedMessage {
    WindowHandle window;
    std::uint32_t message;
    EdbNotification* notification;
};

// Installs itself as the window-message poster and keeps every message posted, for as long as it
// lives. Notifications it still keeps are released when it goes.
class PostedMessages {
public:
    PostedMessages()
        : previous_(setWindowMessagePoster([this](WindowHandle window, std::uint32_t message, void* parameter) {
              messages_.push_back({window, message, static_cast<EdbNotification*>(parameter)});
              return true;
          }))
    {
    }
    ~PostedMessages()
    {
        const EdbNotifyRequest request{sizeof(EdbNotifyRequest), nullptr, kEdbNotifyExtended, 0};
        for (const PostedMessage& posted : messages_)
            edbFreeNotification(&request, posted.notification);
        setWindowMessagePoster(std::move(previous_));
    }
    PostedMessages(const PostedMessages&) = delete;
    PostedMessages& operator=(const PostedMessages&) = delete;

    const std::vector<PostedMessage>& messages() const { return messages_; }
    // Hands the notifications over to the test, which releases them itself.
    std::vector<PostedMessage> take() { return std::exchange(messages_, {}); }

private:
    std::vector<PostedMessage> messages_;
    WindowMessagePoster previous_;
};

// Runs the program's side of the notification loop: waits on the descriptor and dispatches, until
// `expected` messages were posted in all or `quiet` passed without anything readable.
inline void pumpNotifications(const PostedMessages& posted, std::size_t expected,
                              std::chrono::milliseconds quiet = std::chrono::milliseconds(3000))
{
    const int descriptor = edbNotificationDescriptor();
    while (posted.messages().size() < expected) {
        pollfd watched{descriptor, POLLIN, 0};
        if (::poll(&watched, 1, static_cast<int>(quiet.count())) <= 0)
            return;
        edbDispatchNotifications();
    }
}

// Dispatches whatever arrives within the period: for checking that nothing more comes.
inline void drainNotifications(std::chrono::milliseconds period)
{
    const int descriptor = edbNotificationDescriptor();
    const auto end = std::chrono::steady_clock::now() + period;
    for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now()) {
        pollfd watched{descriptor, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
        if (::poll(&watched, 1, static_cast<int>(left.count()) + 1) > 0)
            edbDispatchNotifications();
    }
}

} // namespace msgstore_test
