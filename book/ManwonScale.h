#pragma once
// The chart's amount axis: ticks every 1, 2 or 5 times a power of ten of 만원 (10,000 won), as
// few as keep the steps at most a given number, labelled in 만원 so the labels stay short enough
// for the narrow axis of a 480-pixel screen. The axis ends where the values end (to the next
// 만원), not at the next tick, at both ends: a small cancellation beside a year of large payments
// takes a sliver below zero, not a whole step, and the tallest bar is not left under an empty step
// of its own. Plain arithmetic, no Qt.

#include <cstdint>
#include <string>
#include <vector>

struct ManwonScale {
    std::int64_t low;  // a multiple of 10,000 won, at most 0 and at most the lowest value
    std::int64_t high; // a multiple of 10,000 won, at least 0 and at least the highest value
    std::int64_t step; // won; 10,000 at least
};

// The scale covering lowest..highest (won) and 0 with at most maxSteps steps (maxSteps >= 1),
// counting the part of a step beyond the last tick at either end as a step.
ManwonScale manwonScale(std::int64_t lowest, std::int64_t highest, int maxSteps);

// The labelled values: the multiples of step from low to high, zero among them.
std::vector<std::int64_t> manwonTicks(const ManwonScale& scale);

// A tick's label: "0", "5만원", "1,500만원", "-5만원". The value is a multiple of 10,000 won.
std::u16string manwonLabel(std::int64_t won);

// An amount in few characters, as a narrow column has room for: below 1만원 as it is ("9,900"),
// then in 만 to one decimal ("21.7만", "8만", "-2만"), from 1억 in 억 ("1.2억"); rounded half away
// from zero.
std::u16string shortAmount(std::int64_t won);
