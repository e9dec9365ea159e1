#include "watcher/WatchWindow.h"

#include "platform/DebugTrace.h"
#include "watcher/AboutBox.h"
#include "watcher/WatcherResources.h"
#include "watcher/WindowMessageEvent.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

WatchWindow::WatchWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(WatcherResources::kWindowClassName);
    setWindowTitle(QString());
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    setAutoFillBackground(true);

    createMenuBar();
    createAccelerators();
}

void WatchWindow::setNotificationHandler(NotificationHandler handler)
{
    notificationHandler_ = std::move(handler);
}

void WatchWindow::createMenuBar()
{
    QMenuBar* bar = menuBar();
    QAction* ok = bar->addAction(WatcherResources::kOkLabel);
    ok->setObjectName(QStringLiteral("command%1").arg(WatcherResources::kCommandOk));
    connect(ok, &QAction::triggered, this, [this] { runCommand(WatcherResources::kCommandOk); });

    // The right soft key opens the first popup of the menu, "Help", whose one item is "About".
    QMenu* help = bar->addMenu(WatcherResources::kHelpLabel);
    help->setObjectName(WatcherResources::kHelpMenu);
    help->menuAction()->setObjectName(QStringLiteral("command%1").arg(WatcherResources::kCommandHelp));
    QAction* about = help->addAction(WatcherResources::kAboutItem);
    about->setObjectName(QStringLiteral("command%1").arg(WatcherResources::kCommandAbout));
    connect(about, &QAction::triggered, this, [this] { runCommand(WatcherResources::kCommandAbout); });
}

void WatchWindow::createAccelerators()
{
    const struct {
        QKeySequence keys;
        int command;
    } table[] = {
        {WatcherResources::kAboutAccelerator, WatcherResources::kCommandAbout},
        {WatcherResources::kCloseAccelerator, WatcherResources::kCommandOk},
    };
    for (const auto& entry : table) {
        auto* accelerator = new QAction(this);
        accelerator->setShortcut(entry.keys);
        accelerator->setShortcutContext(Qt::WindowShortcut);
        const int command = entry.command;
        connect(accelerator, &QAction::triggered, this, [this, command] { runCommand(command); });
        addAction(accelerator);
    }
}

void WatchWindow::runCommand(int command)
{
    switch (command) {
    case WatcherResources::kCommandOk:
        close();
        break;
    case WatcherResources::kCommandAbout: {
        AboutBox about(this);
        about.exec();
        break;
    }
    default:
        break;
    }
}

bool WatchWindow::event(QEvent* event)
{
    if (event->type() == static_cast<QEvent::Type>(WatcherResources::kNotificationMessage)) {
        auto* message = dynamic_cast<WindowMessageEvent*>(event);
        if (message && notificationHandler_)
            notificationHandler_(message->parameter());
        return true;
    }
    return QMainWindow::event(event);
}

void WatchWindow::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    // The window has nothing to show: whenever it would be drawn it goes to the background. The
    // state changes after the paint, not inside it, which no platform has to cope with.
    QTimer::singleShot(0, this, [this] {
        if (!isMinimized())
            showMinimized();
    });
}

void WatchWindow::closeEvent(QCloseEvent* event)
{
    DebugTrace(u"%s", u"WM_DESTROY");
    event->accept();
    emit closed();
}
