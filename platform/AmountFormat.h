#pragma once
// Amounts in won as the book and `quillet expenses` show them: digits grouped by three with ",", a
// leading "-" for a negative value, no fraction. The phone formatted numbers with an explicit
// grouping; the rules are fixed here instead of taken from the user's locale, so the lists read the
// same on every machine.

#include <cstdint>
#include <string>

// Wide enough for any 64-bit value, so the smallest 32-bit amount (-2,147,483,648) and a year's
// total beyond the 32-bit range both fit.
std::u16string formatAmount(std::int64_t amount);
