#pragma once
// A clickable picture: the settings view's start/stop button. It shows one button picture (its
// word on a raised face) and reports a click of the left button.

#include "book/Pictures.h"

#include <QWidget>

class PictureButton : public QWidget {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);

    void setPicture(const Picture& picture);
    const Picture& picture() const { return picture_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Picture picture_{};
    bool pressed_ = false;
};
