#include "book/BookIdentity.h"

#include <QGuiApplication>

void nameBookApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    // Qt takes the window class from the application's name when the first window is made.
    QCoreApplication::setApplicationName(kBookWindowClass);
    QGuiApplication::setDesktopFileName(kBookDesktopFileName);
}
