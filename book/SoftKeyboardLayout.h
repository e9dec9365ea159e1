#pragma once
// Where the expense form's lower rows go while the phone's docked soft keyboard covers the bottom
// of the screen: the store, amount and memo rows move to the top and the rows above them hide;
// when the keyboard goes, they return. A pure function of the two remembered rectangles (the
// card-type label and the card list) and the keyboard's state flags.

#include <QPoint>

// Rectangles as the platform reports them: right and bottom lie one past the last pixel.
struct ScreenRect {
    int left;
    int top;
    int right;
    int bottom;
};

// Keyboard state flags.
constexpr unsigned kKeyboardShown = 0x1;
constexpr unsigned kKeyboardDocked = 0x2;

enum class KeyboardLayoutKind {
    Unchanged,     // any state but the two below: nothing moves
    KeyboardShown, // exactly shown + docked: the upper rows hide, the lower rows move up
    KeyboardGone,  // exactly docked: the upper rows show again, the lower rows go back
};

struct KeyboardLayout {
    KeyboardLayoutKind kind;
    QPoint storeEdit;
    QPoint storeLabel;
    QPoint amountEdit;
    QPoint amountLabel;
    QPoint memoEdit;
};

KeyboardLayout softKeyboardLayout(const ScreenRect& cardTypeLabel, const ScreenRect& cardList,
                                  unsigned keyboardFlags);
