/*
 * Draws a button face with one word and turns a left press and release into clicked. pressed_
 * links the two mouse events and also tells paintEvent which way to shade, so each change of it is
 * followed by update.
 */
#include "book/PictureButton.h"

#include "book/BookFonts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
const QColor kFaceTop(250, 250, 250);
const QColor kFaceBottom(200, 204, 210);
const QColor kEdge(110, 115, 125);
const QColor kWord(40, 40, 40);
} // namespace

PictureButton::PictureButton(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void PictureButton::setPicture(const Picture& picture)
{
    picture_ = picture;
    setFixedSize(picture.size);
    update();
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One pixel in from the edge leaves room for the outer half (0.75) of the 1.5-pixel outline.
    const QRectF face = QRectF(rect()).adjusted(1, 1, -1, -1);
    QLinearGradient gradient(face.topLeft(), face.bottomLeft());
    // Swapping the two shades makes the face look sunk while pressed.
    gradient.setColorAt(0, pressed_ ? kFaceBottom : kFaceTop);
    gradient.setColorAt(1, pressed_ ? kFaceTop : kFaceBottom);
    QPainterPath path;
    path.addRoundedRect(face, 5, 5);
    painter.fillPath(path, gradient);
    painter.setPen(QPen(kEdge, 1.5));
    painter.drawPath(path);

    QFont font = tahomaFont(19);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(kWord);
    // Before setPicture the word list is empty, and front() needs an element.
    painter.drawText(rect(), Qt::AlignCenter, picture_.words.isEmpty() ? QString() : picture_.words.front());
}

void PictureButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = true;
    update();
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a release that ends a left press seen here counts; another button's release leaves
    // pressed_ as it is.
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    update();
    // A press that slides off the picture is no click, as on the phone.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}
