#pragma once
// The soft keyboard's state changes, as Qt's input method reports them, handed to a view.

#include <QWidget>
#include <functional>

// The keyboard's state flags now: shown when Qt's input method is visible; always docked, as
// Qt's virtual keyboards sit at the bottom of the screen.
unsigned softKeyboardFlags();

// Calls onChange with the new flags whenever the input method shows or hides, for as long as the
// view lives.
void watchSoftKeyboard(QWidget& view, std::function<void(unsigned)> onChange);
