#pragma once
// The watcher's resources in one place: its texts, command numbers and accelerators, under the
// numbers the program has always used.

#include <QKeySequence>
#include <QString>

namespace WatcherResources {

// Strings.
inline const QString kTitle = QStringLiteral("QuilletWatch");               // 1; not the window title
inline const QString kWindowClassName = QStringLiteral("QUILLETWATCH");     // 2
inline const QString kOkLabel = QStringLiteral("OK");                       // 103, left soft key
inline const QString kHelpLabel = QStringLiteral("HELP");                   // 104, right soft key
inline const QString kHelpMenu = QStringLiteral("Help");                    // menu 102, first popup
inline const QString kAboutItem = QStringLiteral("About");
inline const QString kAboutCaption = QStringLiteral("About QuilletWatch");  // dialog 105
inline const QString kAboutVersion = QStringLiteral("QuilletWatch Version 1.0");

// Commands.
constexpr int kCommandOk = 40000;    // closes the window
constexpr int kCommandHelp = 40001;  // opens the Help popup
constexpr int kCommandAbout = 40002; // shows the About box
constexpr int kCommandDone = 1;      // ends the About box

// The window message by which the message store announces a change.
constexpr int kNotificationMessage = 1021;

// Accelerator table 2.
inline const QKeySequence kAboutAccelerator = QKeySequence(Qt::CTRL | Qt::Key_A);
inline const QKeySequence kCloseAccelerator = QKeySequence(Qt::CTRL | Qt::Key_Q);

} // namespace WatcherResources
