#pragma once
// The names the desktop knows the book by. The window's class (X11's WM_CLASS class, Wayland's
// application id through the desktop file's name) must be the one the menu entry's
// StartupWMClass names, or the desktop shows the running book as a program of its own beside its
// launcher.

#include <QString>

// The window class, the application's name and the file name of the settings it keeps.
inline const QString kBookWindowClass = QStringLiteral("QuilletBook");
// The menu entry's file name without ".desktop": the id it shares with the metainfo and the icon.
inline const QString kBookDesktopFileName = QStringLiteral(QUILLET_APP_ID);

// Names the application before its first window is made; the settings root is the one the book
// was generated with.
void nameBookApplication();
