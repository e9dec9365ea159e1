#include "phonelink/KdeConnectLink.h"

#include "phonelink/ConversationArgument.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace {

const QString kService = QStringLiteral("org.kde.kdeconnect");
const QString kDaemonPath = QStringLiteral("/modules/kdeconnect");
const QString kDaemonInterface = QStringLiteral("org.kde.kdeconnect.daemon");
const QString kDeviceInterface = QStringLiteral("org.kde.kdeconnect.device");
const QString kConversationsInterface = QStringLiteral("org.kde.kdeconnect.device.conversations");
const QString kNotificationsInterface = QStringLiteral("org.kde.kdeconnect.device.notifications");
const QString kNotificationInterface = QStringLiteral("org.kde.kdeconnect.device.notifications.notification");
const QString kNotificationsPathEnd = QStringLiteral("/notifications");
const QString kSmsPlugin = QStringLiteral("kdeconnect_sms");
const QString kDevicePathPrefix = QStringLiteral("/modules/kdeconnect/devices/");

constexpr int kBusCheckMs = 1000;
// Messages of one conversation asked for after a new one: more than a phone receives in a
// conversation while a laptop sleeps for a day.
constexpr int kCatchUpPage = 50;

QString devicePath(const QString& deviceId)
{
    return kDevicePathPrefix + deviceId;
}

QString deviceIdOfPath(const QString& path)
{
    return path.startsWith(kDevicePathPrefix) ? path.mid(kDevicePathPrefix.size()) : path;
}

// "/modules/kdeconnect/devices/ID/notifications" -> "ID"
QString deviceIdOfNotificationsPath(const QString& path)
{
    const QString device = deviceIdOfPath(path);
    return device.endsWith(kNotificationsPathEnd) ? device.chopped(kNotificationsPathEnd.size()) : device;
}

} // namespace

KdeConnectLink::KdeConnectLink(MessageHandler onMessage, Report report, QObject* parent)
    : QObject(parent), onMessage_(std::move(onMessage)), report_(std::move(report))
{
    busCheck_.setInterval(kBusCheckMs);
    connect(&busCheck_, &QTimer::timeout, this, &KdeConnectLink::checkBus);
}

KdeConnectLink::~KdeConnectLink()
{
    dropBus();
}

void KdeConnectLink::start()
{
    checkBus();
    busCheck_.start();
}

// The bus is looked at once a second: Qt does not reconnect a connection whose bus went away.
void KdeConnectLink::checkBus()
{
    if (bus_ && bus_->isConnected())
        return;
    if (bus_) {
        report_(QStringLiteral("the session bus has gone away; waiting for it"));
        dropBus();
    }
    if (connectBus()) {
        saidBusMissing_ = false;
        return;
    }
    if (!saidBusMissing_)
        report_(QStringLiteral("no session bus (DBUS_SESSION_BUS_ADDRESS); waiting for it"));
    saidBusMissing_ = true;
}

bool KdeConnectLink::connectBus()
{
    const QString name = QStringLiteral("quillet-link-%1").arg(++connectionNumber_);
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
    if (!bus.isConnected()) {
        QDBusConnection::disconnectFromBus(name);
        return false;
    }
    bus_ = bus;
    // Empty paths: the signals of every device, also of those paired later.
    for (const char* signal : {"conversationCreated", "conversationUpdated"})
        bus.connect(kService, QString(), kConversationsInterface, QLatin1String(signal), this,
                    SLOT(onConversationMessage(QDBusMessage)));
    if (onNotification_)
        for (const char* signal : {"notificationPosted", "notificationUpdated"})
            bus.connect(kService, QString(), kNotificationsInterface, QLatin1String(signal), this,
                        SLOT(onNotificationSignal(QDBusMessage)));
    bus.connect(kService, kDaemonPath, kDaemonInterface, QStringLiteral("deviceAdded"), this,
                SLOT(onDeviceAdded(QString)));
    bus.connect(kService, kDaemonPath, kDaemonInterface, QStringLiteral("deviceVisibilityChanged"), this,
                SLOT(onDeviceVisibilityChanged(QString, bool)));
    daemonWatcher_ = new QDBusServiceWatcher(
        kService, bus, QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration, this);
    connect(daemonWatcher_, &QDBusServiceWatcher::serviceRegistered, this, &KdeConnectLink::onDaemonRegistered);
    connect(daemonWatcher_, &QDBusServiceWatcher::serviceUnregistered, this, &KdeConnectLink::onDaemonUnregistered);
    report_(QStringLiteral("connected to the session bus"));
    if (bus.interface()->isServiceRegistered(kService))
        onDaemonRegistered();
    else
        report_(QStringLiteral("KDE Connect (org.kde.kdeconnect) is not running; waiting for it"));
    return true;
}

void KdeConnectLink::dropBus()
{
    delete daemonWatcher_;
    daemonWatcher_ = nullptr;
    if (!bus_)
        return;
    const QString name = bus_->name();
    bus_.reset();
    QDBusConnection::disconnectFromBus(name);
}

void KdeConnectLink::onDaemonRegistered()
{
    report_(QStringLiteral("KDE Connect is running"));
    askReachableDevices(QString());
}

void KdeConnectLink::onDaemonUnregistered()
{
    report_(QStringLiteral("KDE Connect has stopped; waiting for it"));
}

void KdeConnectLink::onDeviceAdded(const QString& deviceId)
{
    askReachableDevices(deviceId);
}

void KdeConnectLink::onDeviceVisibilityChanged(const QString& deviceId, bool visible)
{
    report_(QStringLiteral("device %1 is %2").arg(deviceId, visible ? "reachable" : "away"));
    if (visible)
        askConversations(deviceId);
}

// The reachable, paired devices (or only `onlyDevice` among them) are asked for their conversations.
void KdeConnectLink::askReachableDevices(const QString& onlyDevice)
{
    if (!bus_)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kDaemonPath, kDaemonInterface, QStringLiteral("devices"));
    call << true << true;
    auto* watcher = new QDBusPendingCallWatcher(bus_->asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, onlyDevice](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QStringList> reply = *finished;
        if (reply.isError()) {
            report_(QStringLiteral("KDE Connect did not list its devices: %1").arg(reply.error().message()));
            return;
        }
        if (reply.value().isEmpty() && onlyDevice.isEmpty())
            report_(QStringLiteral("no paired phone is reachable; waiting for one"));
        for (const QString& deviceId : reply.value())
            if (onlyDevice.isEmpty() || deviceId == onlyDevice)
                askConversations(deviceId);
    });
}

void KdeConnectLink::askConversations(const QString& deviceId)
{
    if (!bus_)
        return;
    pagedThreads_.remove(deviceId);
    QDBusMessage hasPlugin =
        QDBusMessage::createMethodCall(kService, devicePath(deviceId), kDeviceInterface, QStringLiteral("hasPlugin"));
    hasPlugin << kSmsPlugin;
    auto* watcher = new QDBusPendingCallWatcher(bus_->asyncCall(hasPlugin), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, deviceId](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<bool> reply = *finished;
        if (reply.isError() || !reply.value()) {
            report_(QStringLiteral("device %1 has no SMS plugin: turn on \"SMS\" in KDE Connect's settings of the "
                                   "phone (and allow it on the phone)")
                        .arg(deviceId));
            return;
        }
        if (!bus_)
            return;
        const QDBusMessage request = QDBusMessage::createMethodCall(
            kService, devicePath(deviceId), kConversationsInterface, QStringLiteral("requestAllConversationThreads"));
        auto* asked = new QDBusPendingCallWatcher(bus_->asyncCall(request), this);
        connect(asked, &QDBusPendingCallWatcher::finished, this, [this, deviceId](QDBusPendingCallWatcher* done) {
            done->deleteLater();
            const QDBusPendingReply<> answer = *done;
            if (answer.isError())
                report_(QStringLiteral("device %1 was not asked for its conversations: %2")
                            .arg(deviceId, answer.error().message()));
            else
                report_(QStringLiteral("device %1 asked for its conversations").arg(deviceId));
        });
    });
}

void KdeConnectLink::onConversationMessage(const QDBusMessage& signal)
{
    const QString deviceId = deviceIdOfPath(signal.path());
    LinkedMessage message;
    QString error;
    if (signal.arguments().isEmpty() || !readConversationMessage(signal.arguments().front(), message, error)) {
        report_(QStringLiteral("device %1: %2 not read: %3").arg(deviceId, signal.member(), error));
        return;
    }
    if (onMessage_(deviceId, message))
        askPage(deviceId, message.threadId);
}

void KdeConnectLink::askPage(const QString& deviceId, qint64 threadId)
{
    QSet<qint64>& paged = pagedThreads_[deviceId];
    if (!bus_ || paged.contains(threadId))
        return;
    paged.insert(threadId);
    QDBusMessage request = QDBusMessage::createMethodCall(kService, devicePath(deviceId), kConversationsInterface,
                                                          QStringLiteral("requestConversation"));
    request << threadId << 0 << kCatchUpPage;
    auto* asked = new QDBusPendingCallWatcher(bus_->asyncCall(request), this);
    connect(asked, &QDBusPendingCallWatcher::finished, this, [this, deviceId, threadId](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusPendingReply<> answer = *done;
        if (answer.isError())
            report_(QStringLiteral("device %1: conversation %2 was not asked for: %3")
                        .arg(deviceId)
                        .arg(threadId)
                        .arg(answer.error().message()));
    });
}

// The notification's properties are asked for; it may be gone by then (dismissed on the phone),
// which is said and passed by.
void KdeConnectLink::onNotificationSignal(const QDBusMessage& signal)
{
    const QString deviceId = deviceIdOfNotificationsPath(signal.path());
    if (!bus_ || signal.arguments().isEmpty())
        return;
    const QString publicId = signal.arguments().front().toString();
    QDBusMessage read = QDBusMessage::createMethodCall(kService, signal.path() + QLatin1Char('/') + publicId,
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("GetAll"));
    read << kNotificationInterface;
    auto* watcher = new QDBusPendingCallWatcher(bus_->asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, deviceId, publicId](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<QVariantMap> reply = *finished;
                if (reply.isError()) {
                    report_(QStringLiteral("device %1: notification %2 not read: %3")
                                .arg(deviceId, publicId, reply.error().message()));
                    return;
                }
                onNotification_(deviceId, notificationOf(reply.value()));
            });
}
