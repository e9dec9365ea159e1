// quillet-link VOLUME: the live link (phonelink/) as a program. `quillet phone link VOLUME` runs it,
// so that `quillet` itself stays without Qt. One line per event on standard output; it runs until
// SIGINT or SIGTERM, which it takes through a signal file descriptor on the event loop, so a signal
// never cuts a message's transaction short.

#include "phonelink/KdeConnectLink.h"
#include "phonelink/LinkWriter.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <string>

#include <sys/signalfd.h>
#include <unistd.h>

namespace {

// How often messages the volume refused are tried again.
constexpr int kRetryMs = 1000;

void printLine(std::FILE* stream, const std::string& line)
{
    std::fprintf(stream, "%s\n", line.c_str());
    std::fflush(stream);
}

// SIGINT and SIGTERM as a descriptor; -1 when it cannot be made.
int signalDescriptor()
{
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGTERM);
    if (::sigprocmask(SIG_BLOCK, &endSignals, nullptr) != 0)
        return -1;
    return ::signalfd(-1, &endSignals, SFD_CLOEXEC | SFD_NONBLOCK);
}

// "device ID: message 12 (1700000000000 ms) written and announced"; `from` is "device ID" or "again".
std::string messageLine(const std::string& from, const LinkedMessage& message, LinkWriter::Outcome outcome,
                        const std::string& error)
{
    std::string line = from + ": message " + std::to_string(message.messageId) + " (" +
                        std::to_string(message.dateMs) + " ms) " + outcomeText(outcome);
    if (outcome == LinkWriter::Outcome::skipped)
        line += std::string(": ") + skipReasonText(skipReasonOf(message));
    if (outcome == LinkWriter::Outcome::failed)
        line += ": " + error + "; kept, and tried again in a moment";
    return line;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || std::string(argv[1]).empty() || argv[1][0] == '-') {
        printLine(stderr, "usage: quillet-link VOLUME");
        return 1;
    }
    const int endSignal = signalDescriptor();
    QCoreApplication application(argc, argv);
    const std::string volume = argv[1];
    LinkWriter writer;
    std::string error;
    if (!writer.open(volume, error)) {
        printLine(stderr, "quillet phone link: " + volume + ": " + error);
        return 1;
    }
    if (endSignal < 0) {
        printLine(stderr, "quillet phone link: cannot take SIGINT and SIGTERM");
        return 1;
    }
    QSocketNotifier endNotifier(endSignal, QSocketNotifier::Read);
    QObject::connect(&endNotifier, &QSocketNotifier::activated, &application, &QCoreApplication::quit);

    const auto report = [](const std::string& from, const LinkedMessage& message, LinkWriter::Outcome outcome,
                           const std::string& writeError) {
        printLine(outcome == LinkWriter::Outcome::failed ? stderr : stdout,
                  messageLine(from, message, outcome, writeError));
    };
    KdeConnectLink link(
        [&](const QString& deviceId, const LinkedMessage& message) {
            std::string writeError;
            const LinkWriter::Outcome outcome = writer.write(message, writeError);
            report("device " + deviceId.toStdString(), message, outcome, writeError);
            return outcome == LinkWriter::Outcome::written || outcome == LinkWriter::Outcome::announced;
        },
        [](const QString& line) { printLine(stdout, line.toStdString()); });
    QTimer retry;
    retry.setInterval(kRetryMs);
    QObject::connect(&retry, &QTimer::timeout, [&] {
        if (writer.pendingCount() > 0)
            writer.retryPending([&](const LinkedMessage& message, LinkWriter::Outcome outcome,
                                    const std::string& writeError) {
                report("again", message, outcome, writeError);
            });
    });
    retry.start();
    printLine(stdout, "linking KDE Connect's phones to " + volume + " (SIGINT or SIGTERM ends)");
    link.start();
    application.exec();
    ::close(endSignal);
    if (writer.pendingCount() > 0) {
        printLine(stderr, "quillet phone link: " + std::to_string(writer.pendingCount()) +
                              " messages could not be written (named above as failed)");
        return 1;
    }
    printLine(stdout, "link ended");
    return 0;
}
