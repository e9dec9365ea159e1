#pragma once
// Every view of the book is a form the size of the phone's screen below its menu bar.

#include <QSize>

class QWidget;

// 480 pixels wide, down to the bottom of the list's total line.
constexpr QSize kPhoneFormSize(480, 700);
// The smallest a form gets: as wide as the phone, and low enough that the window with its menu bar
// fits a 1366x768 screen under a desktop's panel (at most 680 pixels). The lists give up rows.
constexpr QSize kPhoneFormMinimumSize(480, 640);

// At least that small size, growing with the window, in the forms' font, on the phone's white
// background.
void preparePhoneForm(QWidget& form);
