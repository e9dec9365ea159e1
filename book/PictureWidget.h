#pragma once
// A picture control: shows one Picture at its own size.

#include "book/Pictures.h"

#include <QWidget>

class PictureWidget : public QWidget {
    Q_OBJECT
public:
    explicit PictureWidget(QWidget* parent = nullptr);

    void setPicture(const Picture& picture);
    // A bar of column titles as wide as its list: the extra width goes to the column that takes
    // the list's extra width (Picture::stretchColumn).
    void setExtraWidth(int extraWidth);
    const Picture& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintTitle(class QPainter& painter);
    void paintColumnTitles(class QPainter& painter);

    Picture picture_{};
    int extraWidth_ = 0;
    int requestedExtraWidth_ = 0;
};
