#include "watcher/AboutBox.h"

#include "watcher/WatcherResources.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

AboutBox::AboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(WatcherResources::kAboutCaption);

    // The icon control names an icon the program never had; only the text remains.
    auto* version = new QLabel(WatcherResources::kAboutVersion, this);
    version->setObjectName(QStringLiteral("version"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(version);
    layout->addWidget(buttons);
}
