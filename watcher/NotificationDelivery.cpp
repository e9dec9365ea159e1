#include "watcher/NotificationDelivery.h"

#include "platform/DebugTrace.h"
#include "platform/WindowMessages.h"
#include "volume/EdbNotifications.h"
#include "watcher/WindowMessageEvent.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QWidget>

NotificationDelivery::NotificationDelivery(QWidget* window) : QObject(window), window_(window)
{
    setWindowMessagePoster([window = window_](WindowHandle target, std::uint32_t message, void* parameter) {
        if (!window || target != static_cast<WindowHandle>(window.data()))
            return false;
        QCoreApplication::postEvent(window.data(), new WindowMessageEvent(message, parameter));
        return true;
    });

    const int descriptor = edbNotificationDescriptor();
    if (descriptor < 0) {
        DebugTrace(u"Message store notifications unavailable");
        return;
    }
    notifier_ = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [] { edbDispatchNotifications(); });
}

NotificationDelivery::~NotificationDelivery()
{
    setWindowMessagePoster({});
}
