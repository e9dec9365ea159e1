#include "book/FadingStatusLine.h"

#include "book/BookFonts.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QTimer>

namespace {
constexpr int kMargin = 12;
constexpr int kPadding = 8;
} // namespace

FadingStatusLine::FadingStatusLine(QWidget& window)
    : QLabel(&window)
{
    setObjectName(QStringLiteral("statusLine"));
    setFont(listFont());
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("QLabel { background: rgba(40, 40, 40, 225); color: white; border-radius: 6px; padding: %1px; }")
                      .arg(kPadding));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    opacity_ = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(opacity_);
    fading_ = new QPropertyAnimation(opacity_, "opacity", this);
    fading_->setDuration(kFadingMs);
    fading_->setStartValue(1.0);
    fading_->setEndValue(0.0);
    connect(fading_, &QPropertyAnimation::finished, this, &QWidget::hide);
    shown_ = new QTimer(this);
    shown_->setSingleShot(true);
    shown_->setInterval(kShownMs);
    connect(shown_, &QTimer::timeout, fading_, [this] { fading_->start(); });
    window.installEventFilter(this);
    hide();
}

void FadingStatusLine::say(const QString& text)
{
    // A message of several lines reads as one.
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    setText(line);
    fading_->stop();
    opacity_->setOpacity(1.0);
    Place();
    show();
    raise();
    shown_->start();
}

void FadingStatusLine::Place()
{
    const QWidget* window = parentWidget();
    const int width = std::min(window->width() - 2 * kMargin, sizeHint().width());
    const int height = sizeHint().height();
    setGeometry((window->width() - width) / 2, window->height() - height - kMargin, width, height);
}

bool FadingStatusLine::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        Place();
    return QLabel::eventFilter(watched, event);
}
