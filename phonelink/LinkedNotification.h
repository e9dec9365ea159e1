#pragma once
// One notification of a card app as KDE Connect's notifications interface shows it: the object
// /modules/kdeconnect/devices/<id>/notifications/<publicId> with the interface
// org.kde.kdeconnect.device.notifications.notification and its properties internalId (the phone's
// key), appName, title, text and ticker.

#include <QString>
#include <QVariantMap>

struct LinkedNotification {
    QString internalId;
    QString appName;
    QString title;
    QString text;
    QString ticker;
};

LinkedNotification notificationOf(const QVariantMap& properties);

// The text that goes into the volume: the title on its own line above the text, as the phone
// shows the notification, unless the text begins with it already (or there is none); the ticker
// when there is no text.
QString notificationBody(const LinkedNotification& notification);
