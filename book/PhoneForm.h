#pragma once
// Every view of the book is a form the size of the phone's screen below its menu bar.

#include <QSize>

class QWidget;

// 480 pixels wide, down to the bottom of the list's total line.
constexpr QSize kPhoneFormSize(480, 700);

// Fixed to that size, in the forms' font, on the phone's white background.
void preparePhoneForm(QWidget& form);
