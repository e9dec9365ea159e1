#pragma once
// Delivery of the embedded database's notifications, on the program's own thread.
//
// A database opened with a notification request (edbOpenDatabase) is watched through inotify on its
// volume's folder; nothing reads that watch but the program. Its event loop polls the descriptor
// below for reading (a QSocketNotifier in the Qt programs, poll() in tests) and, when it is
// readable, calls edbDispatchNotifications, which posts kEdbNotificationMessage (1021) with one
// EdbNotification to the request's window for every record created, changed or deleted since the
// last dispatch, in the order they happened, each once (WindowMessages.h says who frees what).
// There is no thread of our own.
//
// In a Qt program, once at start-up:
//   setWindowMessagePoster([](WindowHandle window, std::uint32_t message, void* notification) {
//       // a QEvent of type `message` carrying `notification`, to the widget passed to StartDB
//       QCoreApplication::postEvent(static_cast<QWidget*>(window), new NotificationEvent(message, notification));
//       return true;
//   });
//   auto* notifier = new QSocketNotifier(edbNotificationDescriptor(), QSocketNotifier::Read, app);
//   QObject::connect(notifier, &QSocketNotifier::activated, [] { edbDispatchNotifications(); });
// An event that is dropped unhandled (its widget gone) should release its notification
// (edbFreeNotification) so that nothing leaks.

// The process's one notification descriptor, made on first use and kept for the process's life; -1
// when the system refuses one. Watches of databases opened later are read through it too, so a
// program can install its notifier before it opens the database.
int edbNotificationDescriptor();

// Reads what the descriptor holds without blocking and posts the notifications it leads to. Safe to
// call when nothing is pending.
void edbDispatchNotifications();
