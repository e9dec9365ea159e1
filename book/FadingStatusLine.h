#pragma once
// The line that says a finished change ("저장되었습니다.") at the foot of the window and fades by
// itself, so the user has nothing to click after every save.

#include <QLabel>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QTimer;

class FadingStatusLine : public QLabel {
    Q_OBJECT
public:
    // How long a line stays before it fades, and how long the fading takes.
    static constexpr int kShownMs = 2500;
    static constexpr int kFadingMs = 800;

    // Lies over the foot of the window it is given.
    explicit FadingStatusLine(QWidget& window);

    // Shows the text at once, in place of any earlier line, and lets it fade.
    void say(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();

    QGraphicsOpacityEffect* opacity_ = nullptr;
    QPropertyAnimation* fading_ = nullptr;
    QTimer* shown_ = nullptr;
};
