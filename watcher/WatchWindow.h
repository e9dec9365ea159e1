#pragma once
// The watcher's one window. It has no content and an empty title, and minimizes itself whenever
// it is painted: it exists to receive the message store's notifications (window message 1021, a
// WindowMessageEvent), whose parameter it hands to the new-record handler given to it. Its menu bar holds "OK" (close) and "HELP" with
// the About box; Ctrl+Q and Ctrl+A do the same.

#include <QMainWindow>

#include <functional>

class WatchWindow : public QMainWindow {
    Q_OBJECT
public:
    using NotificationHandler = std::function<void(void* notification)>;

    explicit WatchWindow(QWidget* parent = nullptr);

    // What runs for every notification event, on this thread, one at a time.
    void setNotificationHandler(NotificationHandler handler);

    // The menu bar's and the accelerators' commands: 40000 closes, 40002 shows the About box;
    // other numbers do nothing.
    void runCommand(int command);

signals:
    // The window was closed; the watcher ends with it.
    void closed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createMenuBar();
    void createAccelerators();

    NotificationHandler notificationHandler_;
};
