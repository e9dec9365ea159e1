#pragma once
// "Now" for the whole book: the list decides from it which expenses are today's, the start-up
// range is its year, and the forms start at it. Tests pin it to a fixed moment.

#include <QDateTime>

// The local date and time, or the pinned moment while one is pinned.
QDateTime bookNow();

void pinBookClock(const QDateTime& moment);
void unpinBookClock();
