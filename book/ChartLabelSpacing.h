#pragma once
// How sparsely the chart names its months and years so that no two names touch: a range of a few
// months names every month, longer ranges every 2nd, 3rd, 4th or 6th month (always the same
// months of every year, January among them), and ranges of decades only the years, every 1, 2, 5,
// 10, 20, 50 or 100 years. Plain arithmetic, no Qt.

// Every how many months a month's name is written, for columns of columnWidth and names of at
// most nameWidth (pixels, gap included): 1, 2, 3, 4 or 6, or 0 when the months go unnamed.
int monthNameEvery(double columnWidth, double nameWidth);

// Every how many years a year is written: 1, 2, 5, 10, 20, 50 or 100 (the last also when even
// that does not fit).
int yearNameEvery(double columnWidth, double yearWidth);

// Whether the month (1 to 12) of the year is one that is named at that spacing.
bool isNamedMonth(int month, int every);
bool isNamedYear(int year, int every);
