// quillet-link [VOLUME [--db DATA_DB]]: the live link (phonelink/) as a program. `quillet phone link`
// runs it, so that `quillet` itself stays without Qt. Without arguments (the login unit) it links
// into the phone store and data.db QuilletBook and QuilletWatch use (platform/DataFolder.h), the
// data folder made ready as they make it on their first start. With a data.db, the card apps its settings
// name have their notifications written too; that setting is read for each notification, so a
// change in the book counts at once. One line per event on standard output; it runs until
// SIGINT or SIGTERM, which it takes through a signal file descriptor on the event loop, so a signal
// never cuts a message's transaction short.

#include "phonelink/KdeConnectLink.h"
#include "phonelink/LinkWriter.h"
#include "phonesync/NotificationApps.h"
#include "platform/DataFolder.h"
#include "platform/DebugOutput.h"
#include "platform/DevicePath.h"
#include "platform/TextConvert.h"
#include "store/DataFolderSetup.h"
#include "store/DatabaseLocation.h"
#include "store/ExpenseDAO.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QDateTime>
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

// "device ID: notification of APP (1700000000000 ms) written and announced"
std::string notificationLine(const std::string& device, const std::string& app, const LinkedMessage& message,
                             LinkWriter::Outcome outcome, const std::string& error)
{
    std::string line = "device " + device + ": notification of " + app + " (" + std::to_string(message.dateMs) +
                       " ms) " + outcomeText(outcome);
    if (outcome == LinkWriter::Outcome::failed)
        line += ": " + error + "; kept, and tried again in a moment";
    return line;
}

// The card apps of data.db's settings, their problems said once per text of the setting.
class CardApps {
public:
    explicit CardApps(std::string database) : database_(std::move(database)) {}

    // The issuer's number for the app; empty when the settings do not name it.
    std::string senderOf(const std::string& app)
    {
        if (database_.empty())
            return {};
        ExpenseDAO store(toUtf16(database_));
        store.open();
        const std::string setting = toUtf8(store.getNotificationApps());
        const NotificationApps apps = notificationAppsOf(setting);
        if (setting != saidOf_) {
            for (const std::string& problem : apps.problems)
                printLine(stderr, "quillet phone link: the card apps of the settings: " + problem);
            saidOf_ = setting;
        }
        const auto found = apps.senderOfApp.find(app);
        return found == apps.senderOfApp.end() ? std::string() : found->second;
    }

private:
    std::string database_;
    std::string saidOf_;
};

// The volume and data.db named on the command line, or the programs' own; false after a usage line.
bool linkTargets(int argc, char** argv, std::string& volume, std::string& database)
{
    if (argc == 1) {
        if (std::string problem; !prepareDataFolder(dataFolder(), problem))
            printLine(stderr, "quillet phone link: " + problem);
        volume = toUtf8(hostPathOf(kNewPhoneStorePath));
        database = toUtf8(programsDatabasePath());
        return true;
    }
    const bool withDatabase = argc == 4 && std::string(argv[2]) == "--db" && argv[3][0] != '\0';
    if ((argc != 2 && !withDatabase) || std::string(argv[1]).empty() || argv[1][0] == '-') {
        printLine(stderr, "usage: quillet-link [VOLUME [--db DATA_DB]]");
        return false;
    }
    volume = argv[1];
    database = withDatabase ? argv[3] : "";
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // The store's trace lines are for the programs' trace file, not the link's output.
    setDebugSink([](std::u16string_view) {});
    std::string volume;
    std::string database;
    if (!linkTargets(argc, argv, volume, database))
        return 1;
    const bool withDatabase = !database.empty();
    const int endSignal = signalDescriptor();
    QCoreApplication application(argc, argv);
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
    CardApps cardApps(database);
    if (withDatabase)
        link.setNotificationHandler([&](const QString& deviceId, const LinkedNotification& notification) {
            const std::string app = notification.appName.toStdString();
            const std::string sender = cardApps.senderOf(app);
            const QString body = notificationBody(notification);
            if (sender.empty() || body.isEmpty())
                return;
            LinkWriter::Notification note{deviceId.toStdString(), notification.internalId.toStdString(),
                                          body.toStdString(), sender, QDateTime::currentMSecsSinceEpoch()};
            LinkedMessage message;
            std::string writeError;
            const LinkWriter::Outcome outcome = writer.writeNotification(note, message, writeError);
            printLine(outcome == LinkWriter::Outcome::failed ? stderr : stdout,
                      notificationLine(note.device, app, message, outcome, writeError));
        });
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
