#include "book/BookClock.h"

#include <optional>

namespace {
std::optional<QDateTime> g_pinnedMoment;
}

QDateTime bookNow()
{
    return g_pinnedMoment ? *g_pinnedMoment : QDateTime::currentDateTime();
}

void pinBookClock(const QDateTime& moment) { g_pinnedMoment = moment; }

void unpinBookClock() { g_pinnedMoment.reset(); }
