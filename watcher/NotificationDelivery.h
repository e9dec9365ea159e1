#pragma once
// Brings the message store's notifications to the watcher's window on the Qt event loop. A
// QSocketNotifier polls the platform's notification descriptor; when it turns readable the
// platform reads it and posts message 1021 once per change, and the poster installed here queues
// each as a WindowMessageEvent for the window. No thread of our own: everything runs where the
// window's events run, one message at a time.

#include <QObject>
#include <QPointer>

class QSocketNotifier;
class QWidget;

class NotificationDelivery : public QObject {
    Q_OBJECT
public:
    // Delivers to this window only; messages for any other window are refused.
    explicit NotificationDelivery(QWidget* window);
    ~NotificationDelivery() override;

    // false when the system gave no notification descriptor (no message will ever arrive).
    bool isListening() const { return notifier_ != nullptr; }

private:
    QPointer<QWidget> window_;
    QSocketNotifier* notifier_ = nullptr;
};
