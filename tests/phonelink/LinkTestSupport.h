#pragma once
// What the live link's tests share: a private session bus (Debian's dbus-daemon) in the test's own
// folder, and the stand-in of KDE Connect's daemon on it, played through its standard input.

#include "ProcessProbe.h"
#include "ScratchFolder.h"

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

inline void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline const std::filesystem::path kStandInProgram = QUILLET_KDECONNECT_STAND_IN;

// Stops a child: SIGTERM, then SIGKILL when it does not end; reaps it.
inline void stopChild(pid_t pid, int signal = SIGTERM)
{
    if (pid <= 0)
        return;
    ::kill(pid, signal);
    if (!waitForEnd(pid, std::chrono::seconds(5)))
        ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// A session bus of its own at folder/bus, for the programs this process starts from now on
// (DBUS_SESSION_BUS_ADDRESS).
class PrivateBus {
public:
    explicit PrivateBus(const std::filesystem::path& folder) : socket_(folder / "bus"), log_(folder / "bus.log")
    {
        address_ = "unix:path=" + socket_.string();
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }
    ~PrivateBus() { stop(); }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool start()
    {
        std::filesystem::remove(socket_);
        pid_ = startProgram("/usr/bin/dbus-daemon", {"--session", "--nofork", "--nopidfile", "--address=" + address_},
                            log_);
        return pid_ > 0 && waitUntil([&] { return std::filesystem::exists(socket_); });
    }
    void stop()
    {
        stopChild(pid_);
        pid_ = -1;
    }

private:
    std::filesystem::path socket_;
    std::filesystem::path log_;
    std::string address_;
    pid_t pid_ = -1;
};

// The stand-in daemon with one paired phone (device "standinphone"), unreachable until told.
class StandInDaemon {
public:
    explicit StandInDaemon(std::filesystem::path log) : log_(std::move(log)) {}
    ~StandInDaemon() { stop(SIGKILL); }
    StandInDaemon(const StandInDaemon&) = delete;
    StandInDaemon& operator=(const StandInDaemon&) = delete;

    // Starts it and waits until it is registered on the bus.
    bool start()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return false;
        const int output = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        const std::size_t before = countOf(readFile(log_), "ready");
        ExecStrings argv(commandWords(kStandInProgram, {}));
        pid_ = spawnChild(argv, environ, ends[0], output, output);
        ::close(ends[0]);
        ::close(output);
        input_ = ends[1];
        return pid_ > 0 && waitUntil([&] { return countOf(readFile(log_), "ready") > before; });
    }

    // One line of its commands, without waiting.
    bool post(const std::string& line)
    {
        const std::string text = line + "\n";
        return ::write(input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }

    // One line of its commands; waits until it has acted on it (it echoes each command).
    bool tell(const std::string& line, const std::string& echo)
    {
        const std::size_t before = countOf(readFile(log_), echo);
        return post(line) && waitUntil([&] { return countOf(readFile(log_), echo) > before; });
    }

    // The command by which the phone receives a message (type 1) or sends one (type 2).
    static std::string receiveCommand(int id, std::int64_t thread, std::int64_t dateMs, const std::string& address,
                                      const std::string& body, int type = 1)
    {
        return "receive {\"id\":" + std::to_string(id) + ",\"thread\":" + std::to_string(thread) +
               ",\"date\":" + std::to_string(dateMs) + ",\"type\":" + std::to_string(type) + ",\"address\":\"" +
               address + "\",\"body\":\"" + body + "\"}";
    }
    static std::string receivedEcho(int id) { return "received " + std::to_string(id) + " at "; }

    bool receive(int id, std::int64_t thread, std::int64_t dateMs, const std::string& address, const std::string& body,
                 int type = 1)
    {
        return tell(receiveCommand(id, thread, dateMs, address, body, type), receivedEcho(id));
    }
    // An app on the phone posts a notification (shown on the bus while the phone is reachable).
    bool notify(const std::string& app, const std::string& key, const std::string& title, const std::string& text)
    {
        return post("notify {\"app\":\"" + app + "\",\"key\":\"" + key + "\",\"title\":\"" + title +
                    "\",\"text\":\"" + text + "\"}");
    }
    bool setReachable(bool reachable) { return tell(reachable ? "reachable" : "away", reachable ? "reachable\n" : "away\n"); }

    void stop(int signal = SIGTERM)
    {
        if (input_ >= 0)
            ::close(input_);
        input_ = -1;
        stopChild(pid_, signal);
        pid_ = -1;
    }

    std::string log() const { return readFile(log_); }

private:
    std::filesystem::path log_;
    pid_t pid_ = -1;
    int input_ = -1;
};
