#pragma once
// What the message-store tests share: a fresh device root per test, `quillet phone` as a real
// process, and a window-message poster that keeps what the platform posts.

#include "RunProgram.h"
#include "ScratchFolder.h"
#include "platform/DevicePath.h"
#include "platform/TextConvert.h"
#include "platform/WindowMessages.h"
#include "volume/EdbNotifications.h"
#include "volume/EmbeddedDatabase.h"

#include <chrono>
#include <filesystem>
#include <poll.h>
#include <string>
#include <utility>
#include <vector>

namespace msgstore_test {

// `quillet phone ...` as a real process.
inline ProgramRun phone(const std::vector<std::string>& arguments, const std::string& input = {})
{
    std::vector<std::string> command = {"phone"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runProgram(QUILLET_TOOL, command, input);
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
