#include "book/FirstPaintScreenshot.h"

#include "platform/DebugTrace.h"

#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintWatcher : public QObject {
public:
    FirstPaintWatcher(QWidget& window, QString path)
        : QObject(&window)
        , window_(&window)
        , path_(std::move(path))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !saving_) {
            saving_ = true;
            // Once this paint has finished.
            QTimer::singleShot(0, this, [this] { save(); });
        }
        return false;
    }

private:
    void save()
    {
        if (window_) {
            window_->removeEventFilter(this);
            QSaveFile file(path_);
            const QImage image = window_->grab().toImage();
            const bool saved = file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
            const std::u16string path = path_.toStdU16String();
            DebugTrace(saved ? u"screenshot: %s" : u"screenshot failed: %s", path);
        }
        deleteLater();
    }

    QPointer<QWidget> window_;
    QString path_;
    bool saving_ = false;
};

} // namespace

void saveScreenshotAfterFirstPaint(QWidget& window, const QString& path)
{
    new FirstPaintWatcher(window, path);
}
