/*
 * Paints a Picture either as a title with a card icon or as a bar of column titles, by its style.
 * setPicture and setExtraWidth may come in either order: the requested width is remembered apart
 * from the applied one, and the widget's fixed size follows from the picture and the applied
 * width.
 */
#include "book/PictureWidget.h"

#include "book/BookFonts.h"

#include <QPainter>
#include <QPainterPath>

namespace {
const QColor kCardGreen(46, 139, 34);
const QColor kCardStripe(24, 90, 18);
const QColor kTitleGreen(32, 100, 0);
const QColor kWordsGrey(90, 90, 90);
const QColor kBarGrey(64, 64, 64);
} // namespace

PictureWidget::PictureWidget(QWidget* parent)
    : QWidget(parent)
{
}

void PictureWidget::setPicture(const Picture& picture)
{
    picture_ = picture;
    // Works out the size again for the new picture, so a width requested earlier, even under a
    // title, reaches a bar set later.
    setExtraWidth(requestedExtraWidth_);
}

void PictureWidget::setExtraWidth(int extraWidth)
{
    // Only a bar of column titles widens; a title keeps its drawing's size.
    requestedExtraWidth_ = extraWidth;
    extraWidth_ = picture_.style == PictureStyle::ColumnTitles ? extraWidth : 0;
    // Before its picture is set the control has no size of its own yet.
    if (picture_.size.isValid())
        setFixedSize(picture_.size + QSize(extraWidth_, 0));
    update();
}

void PictureWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (picture_.style == PictureStyle::Title)
        paintTitle(painter);
    else
        paintColumnTitles(painter);
}

void PictureWidget::paintTitle(QPainter& painter)
{
    const int h = height();
    // The card icon: a green card with a dark magnetic stripe and a chip.
    const QRectF card(1, h * 0.15, 42, h * 0.7);
    QPainterPath cardPath;
    cardPath.addRoundedRect(card, 4, 4);
    painter.fillPath(cardPath, kCardGreen);
    painter.fillRect(QRectF(card.left(), card.top() + card.height() * 0.22, card.width(),
                            card.height() * 0.2),
                     kCardStripe);
    painter.fillRect(QRectF(card.left() + 5, card.top() + card.height() * 0.55, 9, 7),
                     QColor(230, 200, 80));

    // The card ends at 1 + 42 = 43, so the first word starts at 51.
    int x = static_cast<int>(card.right()) + 8;
    if (!picture_.words.isEmpty()) {
        QFont titleFont = tahomaFont(26);
        titleFont.setBold(true);
        painter.setFont(titleFont);
        painter.setPen(kTitleGreen);
        const QRect titleRect(x, 0, width() - x, h);
        QRect used;
        // drawText reports the rectangle the words really took; the next words start 10 pixels
        // after it, whatever the font's width.
        painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, picture_.words.front(), &used);
        x = used.right() + 10;
    }
    // The first word is the bold title; the rest are joined into one smaller grey text, set 2
    // pixels lower.
    if (picture_.words.size() > 1) {
        painter.setFont(tahomaFont(21));
        painter.setPen(kWordsGrey);
        painter.drawText(QRect(x, 2, width() - x, h), Qt::AlignLeft | Qt::AlignVCenter,
                         picture_.words.mid(1).join(QLatin1Char(' ')));
    }
}

void PictureWidget::paintColumnTitles(QPainter& painter)
{
    painter.fillRect(rect(), kBarGrey);
    QFont font = tahomaFont(18);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    int x = 0;
    // A negative stretchColumn means the last title: index 2 of three.
    const qsizetype stretch = picture_.stretchColumn >= 0 ? picture_.stretchColumn : picture_.words.size() - 1;
    for (qsizetype i = 0; i < picture_.words.size(); ++i) {
        // A title without a listed width counts as 0 wide. For widths 70, 85, 105, 95, 100 with
        // stretch column 2 and 50 extra pixels, the third title spans 155 to 310 and the fourth
        // starts there.
        const int width = (i < static_cast<qsizetype>(picture_.columnWidths.size())
                               ? picture_.columnWidths[static_cast<std::size_t>(i)]
                               : 0)
                          + (i == stretch ? extraWidth_ : 0);
        painter.drawText(QRect(x, 0, width, height()), Qt::AlignCenter, picture_.words[i]);
        x += width;
    }
}
