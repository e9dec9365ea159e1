#pragma once
// The client of KDE Connect's daemon (kdeconnectd) on the session bus. It hands on every message of
// the conversations interface of every device, and asks a device for its conversations each time it
// becomes reachable: the phone pushes new messages only to a desktop that asked during the
// connection, and answers the question with the newest message of each conversation. When a
// conversation brings a message that was new to the volume, the messages before it may be missing
// too (they arrived while the link, the daemon or the phone was away): the conversation's newest
// page is asked for, once per conversation and connection, and what of it is new is handed on.
//
// The daemon: service org.kde.kdeconnect, object /modules/kdeconnect, interface
// org.kde.kdeconnect.daemon (devices(bb) -> as; deviceAdded(s), deviceVisibilityChanged(sb)). Each
// device: /modules/kdeconnect/devices/<id>, interfaces org.kde.kdeconnect.device (hasPlugin(s) -> b)
// and org.kde.kdeconnect.device.conversations (requestAllConversationThreads();
// requestConversation(x thread, i start, i end), answered newest first; conversationCreated(v),
// conversationUpdated(v)).
//
// With a notification handler, it also hands on the notifications the phone relays
// (org.kde.kdeconnect.device.notifications at /modules/kdeconnect/devices/<id>/notifications:
// notificationPosted(s publicId), notificationUpdated(s publicId); each notification an object below
// it, read through org.freedesktop.DBus.Properties), for the card apps' approvals.
//
// It waits for what is missing and says so through `report`: the daemon not running (it asks again
// when the daemon comes back), a phone without the SMS plugin, the session bus going away (it
// connects again once the bus is back).

#include "phonelink/LinkedMessage.h"
#include "phonelink/LinkedNotification.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class QDBusMessage;
class QDBusServiceWatcher;

class KdeConnectLink : public QObject {
    Q_OBJECT
public:
    // Answers true when the message was new to the volume.
    using MessageHandler = std::function<bool(const QString& deviceId, const LinkedMessage& message)>;
    using Report = std::function<void(const QString& line)>;
    using NotificationHandler = std::function<void(const QString& deviceId, const LinkedNotification& notification)>;

    KdeConnectLink(MessageHandler onMessage, Report report, QObject* parent = nullptr);
    ~KdeConnectLink() override;

    // Notifications are handed on from the next connection to the bus (call before start()).
    void setNotificationHandler(NotificationHandler onNotification) { onNotification_ = std::move(onNotification); }

    // Connects to the session bus (DBUS_SESSION_BUS_ADDRESS) and keeps connected.
    void start();

private slots:
    void onConversationMessage(const QDBusMessage& signal);
    void onNotificationSignal(const QDBusMessage& signal);
    void onDeviceAdded(const QString& deviceId);
    void onDeviceVisibilityChanged(const QString& deviceId, bool visible);
    void onDaemonRegistered();
    void onDaemonUnregistered();
    void checkBus();

private:
    bool connectBus();
    void dropBus();
    void askReachableDevices(const QString& onlyDevice);
    void askConversations(const QString& deviceId);
    void askPage(const QString& deviceId, qint64 threadId);

    MessageHandler onMessage_;
    NotificationHandler onNotification_;
    Report report_;
    std::optional<QDBusConnection> bus_;
    QDBusServiceWatcher* daemonWatcher_ = nullptr;
    QTimer busCheck_;
    int connectionNumber_ = 0;
    bool saidBusMissing_ = false;
    QHash<QString, QSet<qint64>> pagedThreads_; // per device, during its connection
};
