// A stand-in of KDE Connect's daemon for the tests: it registers org.kde.kdeconnect on the session
// bus the test started, with the daemon object and one paired phone, and plays the phone by the
// lines it reads on standard input:
//   receive {"body":..., "address":..., "date":ms, "type":1, "thread":n, "id":n}
//       the phone receives (or sends, type 2) a message; it is pushed as the newest message of its
//       conversation only when the device is reachable and the desktop asked during this connection
//   reachable | away        the phone connects or goes; a new connection has not been asked yet
//   notify {"app":..., "title":..., "text":..., "key":...}
//       an app on the phone posts a notification; the daemon shows it (an object under the device's
//       notifications object, notificationPosted) while the phone is reachable, and shows every
//       notification still on the phone again, under new ids, each time it connects
// It answers requestAllConversationThreads with the newest message of each conversation, and
// requestConversation(thread, start, end) with that range of the conversation, newest first, as
// conversationUpdated signals (repeating what was sent before), as the daemon does. It prints
// "ready" once registered, one line per request it was sent, and "received ID at NS" per message
// (steady clock, after it was emitted).
// The message goes on the bus in KDE Connect's layout (isa(s)xiixixa(xsss)), written here on its own
// so that the link's reader is checked against an independent writer.

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSocketNotifier>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

#include <unistd.h>

struct StandInAddress {
    QString address;
};

struct StandInAttachment {
    qint64 partId = 0;
    QString mimeType, data, name;
};

struct StandInMessage {
    qint32 event = 1;
    QString body;
    QList<StandInAddress> addresses;
    qint64 date = 0;
    qint32 type = 1;
    qint32 read = 0;
    qint64 thread = 0;
    qint32 id = 0;
    qint64 sim = 0;
    QList<StandInAttachment> attachments;
};
Q_DECLARE_METATYPE(StandInAddress)
Q_DECLARE_METATYPE(StandInAttachment)
Q_DECLARE_METATYPE(StandInMessage)

QDBusArgument& operator<<(QDBusArgument& out, const StandInAddress& address)
{
    out.beginStructure();
    out << address.address;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, StandInAddress& address)
{
    in.beginStructure();
    in >> address.address;
    in.endStructure();
    return in;
}
QDBusArgument& operator<<(QDBusArgument& out, const StandInAttachment& part)
{
    out.beginStructure();
    out << part.partId << part.mimeType << part.data << part.name;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, StandInAttachment& part)
{
    in.beginStructure();
    in >> part.partId >> part.mimeType >> part.data >> part.name;
    in.endStructure();
    return in;
}
QDBusArgument& operator<<(QDBusArgument& out, const StandInMessage& m)
{
    out.beginStructure();
    out << m.event << m.body << m.addresses << m.date << m.type << m.read << m.thread << m.id << m.sim
        << m.attachments;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, StandInMessage& m)
{
    in.beginStructure();
    in >> m.event >> m.body >> m.addresses >> m.date >> m.type >> m.read >> m.thread >> m.id >> m.sim >> m.attachments;
    in.endStructure();
    return in;
}

namespace {

const QString kDeviceId = QStringLiteral("standinphone");

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

} // namespace

class Phone;

// One notification as the daemon shows it on the bus.
class StandInNotification : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kdeconnect.device.notifications.notification")
    Q_PROPERTY(QString internalId MEMBER internalId)
    Q_PROPERTY(QString appName MEMBER appName)
    Q_PROPERTY(QString ticker MEMBER ticker)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool dismissable MEMBER dismissable)
public:
    using QObject::QObject;
    QString internalId, appName, ticker, title, text;
    bool dismissable = true;
};

class Notifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kdeconnect.device.notifications")
public:
    Q_SCRIPTABLE QStringList activeNotifications() const { return shown.keys(); }
signals:
    Q_SCRIPTABLE void notificationPosted(const QString& publicId);
    Q_SCRIPTABLE void notificationUpdated(const QString& publicId);
    Q_SCRIPTABLE void notificationRemoved(const QString& publicId);
    Q_SCRIPTABLE void allNotificationsRemoved();

public:
    QMap<QString, StandInNotification*> shown;
};

class DeviceAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kdeconnect.device")
    Q_PROPERTY(bool isReachable READ isReachable)
public:
    explicit DeviceAdaptor(Phone* phone);
    bool isReachable() const;
public slots:
    bool hasPlugin(const QString& name) const { return name == QLatin1String("kdeconnect_sms"); }
signals:
    void reachableChanged(bool reachable);
};

class ConversationsAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kdeconnect.device.conversations")
public:
    explicit ConversationsAdaptor(Phone* phone);
public slots:
    void requestAllConversationThreads();
    void requestConversation(qint64 conversationId, int start, int end);
signals:
    void conversationCreated(const QDBusVariant& message);
    void conversationUpdated(const QDBusVariant& message);
    void conversationLoaded(qint64 conversationId, quint64 messageCount);

private:
    Phone* phone_;
};

class Daemon : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kdeconnect.daemon")
public:
    explicit Daemon(Phone* phone) : phone_(phone) {}
    Q_SCRIPTABLE QStringList devices(bool onlyReachable, bool onlyPaired) const;
signals:
    Q_SCRIPTABLE void deviceAdded(const QString& id);
    Q_SCRIPTABLE void deviceVisibilityChanged(const QString& id, bool isVisible);

private:
    Phone* phone_;
};

// The paired phone: its conversations, whether it is connected and whether this connection was
// asked for the conversations.
class Phone : public QObject {
    Q_OBJECT
public:
    Phone() : device_(new DeviceAdaptor(this)), conversations_(new ConversationsAdaptor(this)) {}

    bool reachable = false;
    bool asked = false;
    Daemon* daemon = nullptr;

    void answerRequest()
    {
        say("requestAllConversationThreads");
        asked = true;
        if (!reachable)
            return;
        for (const QList<StandInMessage>& thread : threads_)
            emit conversations_->conversationCreated(QDBusVariant(QVariant::fromValue(thread.last())));
    }

    void command(const QString& line)
    {
        const QString verb = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (verb == QLatin1String("receive"))
            receive(QJsonDocument::fromJson(rest.toUtf8()).object());
        else if (verb == QLatin1String("notify"))
            notify(QJsonDocument::fromJson(rest.toUtf8()).object());
        else if (verb == QLatin1String("reachable") || verb == QLatin1String("away"))
            setReachable(verb == QLatin1String("reachable"));
        else
            say("unknown command: " + line.toStdString());
    }

private:
    void receive(const QJsonObject& json)
    {
        StandInMessage message;
        message.body = json.value(QStringLiteral("body")).toString();
        message.addresses = {StandInAddress{json.value(QStringLiteral("address")).toString()}};
        message.date = json.value(QStringLiteral("date")).toInteger();
        message.type = json.value(QStringLiteral("type")).toInt(1);
        message.thread = json.value(QStringLiteral("thread")).toInteger();
        message.id = json.value(QStringLiteral("id")).toInt();
        const bool newThread = !threads_.contains(message.thread);
        threads_[message.thread].append(message);
        if (reachable && asked) {
            const QDBusVariant value(QVariant::fromValue(message));
            if (newThread)
                emit conversations_->conversationCreated(value);
            else
                emit conversations_->conversationUpdated(value);
        }
        // The moment it went on the bus, on the clock every process shares (for the benchmark).
        const auto emitted = std::chrono::steady_clock::now().time_since_epoch();
        say("received " + std::to_string(message.id) + " at " +
            std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(emitted).count()));
    }

    void setReachable(bool now)
    {
        reachable = now;
        asked = false;
        emit device_->reachableChanged(now);
        emit daemon->deviceVisibilityChanged(kDeviceId, now);
        say(now ? "reachable" : "away");
        hideNotifications();
        if (now)
            for (const QJsonObject& posted : onPhone_)
                show(posted);
    }

    void notify(const QJsonObject& json)
    {
        onPhone_.append(json);
        if (reachable)
            show(json);
    }

    void show(const QJsonObject& json)
    {
        const QString publicId = QString::number(++lastPublicId_);
        auto* notification = new StandInNotification(&notifications_);
        notification->internalId = json.value(QStringLiteral("key")).toString();
        notification->appName = json.value(QStringLiteral("app")).toString();
        notification->title = json.value(QStringLiteral("title")).toString();
        notification->text = json.value(QStringLiteral("text")).toString();
        notification->ticker = notification->title + QStringLiteral(": ") + notification->text;
        QDBusConnection::sessionBus().registerObject(notificationsPath() + QLatin1Char('/') + publicId, notification,
                                                     QDBusConnection::ExportAllProperties);
        notifications_.shown.insert(publicId, notification);
        emit notifications_.notificationPosted(publicId);
        say("notification " + publicId.toStdString() + " posted");
    }

    // The daemon forgets a phone's notifications when it goes.
    void hideNotifications()
    {
        for (auto shown = notifications_.shown.begin(); shown != notifications_.shown.end(); ++shown) {
            QDBusConnection::sessionBus().unregisterObject(notificationsPath() + QLatin1Char('/') + shown.key());
            emit notifications_.notificationRemoved(shown.key());
            delete shown.value();
        }
        notifications_.shown.clear();
    }

public:
    static QString notificationsPath() { return QStringLiteral("/modules/kdeconnect/devices/") + kDeviceId + QStringLiteral("/notifications"); }
    Notifications* notificationsObject() { return &notifications_; }

public:
    void sendPage(qint64 thread, int start, int end)
    {
        say("requestConversation " + std::to_string(thread) + " " + std::to_string(start) + " " + std::to_string(end));
        const QList<StandInMessage> messages = threads_.value(thread);
        for (qsizetype at = messages.size() - 1 - start; at >= 0 && at > messages.size() - 1 - end; --at)
            emit conversations_->conversationUpdated(QDBusVariant(QVariant::fromValue(messages[at])));
        emit conversations_->conversationLoaded(thread, static_cast<quint64>(messages.size()));
    }

private:

    DeviceAdaptor* device_;
    ConversationsAdaptor* conversations_;
    QMap<qint64, QList<StandInMessage>> threads_;
    Notifications notifications_;
    QList<QJsonObject> onPhone_;
    int lastPublicId_ = 0;
};

DeviceAdaptor::DeviceAdaptor(Phone* phone) : QDBusAbstractAdaptor(phone) {}
bool DeviceAdaptor::isReachable() const
{
    return static_cast<Phone*>(parent())->reachable;
}
ConversationsAdaptor::ConversationsAdaptor(Phone* phone) : QDBusAbstractAdaptor(phone), phone_(phone) {}
void ConversationsAdaptor::requestAllConversationThreads()
{
    phone_->answerRequest();
}
void ConversationsAdaptor::requestConversation(qint64 conversationId, int start, int end)
{
    phone_->sendPage(conversationId, start, end);
}
QStringList Daemon::devices(bool onlyReachable, bool) const
{
    return !onlyReachable || phone_->reachable ? QStringList{kDeviceId} : QStringList{};
}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    qRegisterMetaType<QDBusVariant>("QDBusVariant");
    qDBusRegisterMetaType<StandInAddress>();
    qDBusRegisterMetaType<QList<StandInAddress>>();
    qDBusRegisterMetaType<StandInAttachment>();
    qDBusRegisterMetaType<QList<StandInAttachment>>();
    qDBusRegisterMetaType<StandInMessage>();

    Phone phone;
    Daemon daemon(&phone);
    phone.daemon = &daemon;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/modules/kdeconnect"), &daemon, QDBusConnection::ExportScriptableContents) ||
        !bus.registerObject(QStringLiteral("/modules/kdeconnect/devices/") + kDeviceId, &phone,
                            QDBusConnection::ExportAdaptors) ||
        !bus.registerObject(Phone::notificationsPath(), phone.notificationsObject(),
                            QDBusConnection::ExportScriptableContents) ||
        !bus.registerService(QStringLiteral("org.kde.kdeconnect"))) {
        std::fprintf(stderr, "stand-in: cannot register on the session bus: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t length = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (length <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(length));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            phone.command(QString::fromUtf8(pending.substr(0, end)));
            pending.erase(0, end + 1);
        }
    });
    say("ready");
    return application.exec();
}

#include "KdeConnectStandIn.moc"
