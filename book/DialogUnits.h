#pragma once
// The book's forms are laid out in dialog units of their 9-point "Tahoma" font, for a phone screen
// 480 pixels wide. Rather than measuring whatever font this machine substitutes (which would move
// every control with the font), the conversion is fixed to the phone's: base units of 14 by 28
// pixels, so that a form 137 units wide spans the 480-pixel screen and one unit is 3.5 pixels both
// ways. The list form then ends (y 68 + 102 units = 595 px) just above the total's rectangle at
// y 620, as it did on the phone.

#include <QRect>

constexpr int kDialogBaseUnitX = 14;
constexpr int kDialogBaseUnitY = 28;

// value * numerator / denominator, rounded half away from zero as the phone's conversion did.
constexpr int mulDivRounded(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : -((-product + half) / denominator));
}

constexpr int dialogUnitsToPixelsX(int units) { return mulDivRounded(units, kDialogBaseUnitX, 4); }
constexpr int dialogUnitsToPixelsY(int units) { return mulDivRounded(units, kDialogBaseUnitY, 8); }

// A control's rectangle given in dialog units (x, y, width, height), in pixels of the form.
inline QRect dialogRect(int x, int y, int width, int height)
{
    const int left = dialogUnitsToPixelsX(x);
    const int top = dialogUnitsToPixelsY(y);
    return QRect(left, top, dialogUnitsToPixelsX(x + width) - left,
                 dialogUnitsToPixelsY(y + height) - top);
}

// The top-left corner only, for pictures that keep their own pixel size.
inline QPoint dialogPoint(int x, int y)
{
    return QPoint(dialogUnitsToPixelsX(x), dialogUnitsToPixelsY(y));
}
