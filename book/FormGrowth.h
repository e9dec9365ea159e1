#pragma once
// The phone's forms on a desktop window. Every form is laid out for the phone's screen (480 by 700
// pixels); a larger window gives its extra width and height to the controls that can use them (a
// list, a text, a chart), moves what lies below or right of them along, and leaves the rest where
// the phone had it. A smaller window (down to the form's minimum height) takes height from the same
// controls: the list gives up rows, never a control.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <functional>
#include <vector>

class FormGrowth : public QObject {
public:
    // Follows the form's size from now on.
    explicit FormGrowth(QWidget& form);

    // Takes the extra width and height.
    void fill(QWidget* widget);
    // Takes the extra width; keeps its height.
    void widen(QWidget* widget);
    // Takes the extra height; keeps its width.
    void lengthen(QWidget* widget);
    // Moves down by the extra height (it lies below what grows).
    void followBottom(QWidget* widget);
    // Moves down by the extra height and takes the extra width.
    void followBottomWiden(QWidget* widget);
    // Moves right by the extra width (it sits at the form's right edge).
    void followRight(QWidget* widget);
    // Anything else a form places by its own rule, given the extra size.
    void onGrowth(std::function<void(QSize extra)> placing);

    // The size beyond the phone's form (negative below it).
    QSize Extra() const;
    // Places every control for the form's size now.
    void Apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum Growth : unsigned { Wider = 1, Taller = 2, Down = 4, Right = 8 };
    void add(QWidget* widget, unsigned growth);

    struct Grown {
        QPointer<QWidget> widget;
        QRect phoneRect;
        unsigned growth;
    };
    QWidget& form_;
    std::vector<Grown> grown_;
    std::vector<std::function<void(QSize)>> placings_;
};
