#pragma once
// A picture of the book's window once it has first been painted, for machines without a screen
// (Qt's offscreen platform): the demo and end-to-end tests look at the program this way.

#include <QString>

class QWidget;

// After the window's first paint, saves it as a PNG at path (written whole under a temporary name
// and then renamed, so a reader never sees half a file) and writes the path to the debug output.
void saveScreenshotAfterFirstPaint(QWidget& window, const QString& path);
