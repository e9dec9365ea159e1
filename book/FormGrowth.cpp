#include "book/FormGrowth.h"

#include "book/PhoneForm.h"
#include "book/PictureWidget.h"

#include <QEvent>

FormGrowth::FormGrowth(QWidget& form)
    : QObject(&form)
    , form_(form)
{
    form.installEventFilter(this);
}

void FormGrowth::fill(QWidget* widget) { add(widget, Wider | Taller); }
void FormGrowth::widen(QWidget* widget) { add(widget, Wider); }
void FormGrowth::lengthen(QWidget* widget) { add(widget, Taller); }
void FormGrowth::followBottom(QWidget* widget) { add(widget, Down); }
void FormGrowth::followBottomWiden(QWidget* widget) { add(widget, Down | Wider); }
void FormGrowth::followRight(QWidget* widget) { add(widget, Right); }

void FormGrowth::onGrowth(std::function<void(QSize)> placing)
{
    placings_.push_back(std::move(placing));
    placings_.back()(Extra());
}

void FormGrowth::add(QWidget* widget, unsigned growth)
{
    if (!widget)
        return;
    // The rectangle the phone gave it is taken once, whatever the window's size is now.
    grown_.push_back({widget, widget->geometry(), growth});
    Apply();
}

QSize FormGrowth::Extra() const { return form_.size() - kPhoneFormSize; }

void FormGrowth::Apply()
{
    const QSize extra = Extra();
    for (const Grown& grown : grown_) {
        if (!grown.widget)
            continue;
        QRect rect = grown.phoneRect;
        if (grown.growth & Down)
            rect.translate(0, extra.height());
        if (grown.growth & Right)
            rect.translate(extra.width(), 0);
        if (grown.growth & Taller)
            rect.setHeight(std::max(0, rect.height() + extra.height()));
        if (auto* picture = qobject_cast<PictureWidget*>(grown.widget.data())) {
            // A picture keeps its own size; a bar over a list takes the list's width.
            if (grown.growth & Wider)
                picture->setExtraWidth(extra.width());
            picture->move(rect.topLeft());
            continue;
        }
        if (grown.growth & Wider)
            rect.setWidth(std::max(0, rect.width() + extra.width()));
        grown.widget->setGeometry(rect);
    }
    for (const auto& placing : placings_)
        placing(extra);
}

bool FormGrowth::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &form_ && event->type() == QEvent::Resize)
        Apply();
    return QObject::eventFilter(watched, event);
}
