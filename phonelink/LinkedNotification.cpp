#include "phonelink/LinkedNotification.h"

LinkedNotification notificationOf(const QVariantMap& properties)
{
    LinkedNotification notification;
    notification.internalId = properties.value(QStringLiteral("internalId")).toString();
    notification.appName = properties.value(QStringLiteral("appName")).toString();
    notification.title = properties.value(QStringLiteral("title")).toString();
    notification.text = properties.value(QStringLiteral("text")).toString();
    notification.ticker = properties.value(QStringLiteral("ticker")).toString();
    return notification;
}

QString notificationBody(const LinkedNotification& notification)
{
    const QString text = notification.text.trimmed();
    const QString title = notification.title.trimmed();
    if (text.isEmpty())
        return notification.ticker.trimmed();
    if (title.isEmpty() || text.startsWith(title))
        return text;
    return title + QLatin1Char('\n') + text;
}
