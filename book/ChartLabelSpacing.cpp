#include "book/ChartLabelSpacing.h"

#include <initializer_list>

int monthNameEvery(double columnWidth, double nameWidth)
{
    // Divisors of 12, so the named months fall on the same months every year.
    for (const int every : {1, 2, 3, 4, 6}) {
        if (columnWidth * every >= nameWidth)
            return every;
    }
    return 0;
}

int yearNameEvery(double columnWidth, double yearWidth)
{
    for (const int every : {1, 2, 5, 10, 20, 50}) {
        if (columnWidth * 12 * every >= yearWidth)
            return every;
    }
    return 100;
}

bool isNamedMonth(int month, int every) { return every > 0 && (month - 1) % every == 0; }

bool isNamedYear(int year, int every) { return every > 0 && year % every == 0; }
