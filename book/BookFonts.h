#pragma once
// The fonts of the book. The phone drew with "Tahoma" on a 192-dpi screen; this machine rarely
// has Tahoma and must also render Korean, so every font names a list of families: Tahoma first,
// then the Korean families of fonts-nanum, then a common sans serif. Sizes are converted with the
// phone's 192 dpi so that the 480-pixel form looks as it did there.

#include <QFont>

constexpr int kPhoneDpi = 192;

// Pixel height of a point size on the phone's screen (9 pt -> 24 px).
int phonePointsToPixels(double points);

// "Tahoma" (or its substitute) at a pixel height.
QFont tahomaFont(int pixelSize);

// The forms' dialog font: "Tahoma" 9 pt.
QFont formFont();
// The list's rows. The phone used the platform's default height; 15 px is the height at which the
// longest card name ("동양CMA체크") fits the summary's 100-pixel card column, as it did there.
QFont listFont();
// The total line of the list: "Tahoma" 15 pt.
QFont totalFont();
// The font, made smaller as far as needed for the text to fit the width on one line.
QFont fontFittingWidth(QFont font, const QString& text, int width);
