#include "book/ManwonScale.h"

#include "platform/AmountFormat.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::int64_t kManwon = 10'000;

// The multiple of step at or below value (at or above it when up is set).
std::int64_t alignToStep(std::int64_t value, std::int64_t step, bool up)
{
    std::int64_t quotient = value / step;
    const std::int64_t rest = value % step;
    if (rest != 0 && up && value > 0)
        ++quotient;
    if (rest != 0 && !up && value < 0)
        --quotient;
    return quotient * step;
}

} // namespace

ManwonScale manwonScale(std::int64_t lowest, std::int64_t highest, int maxSteps)
{
    maxSteps = std::max(maxSteps, 1);
    const std::int64_t low = std::min<std::int64_t>(lowest, 0);
    const std::int64_t high = std::max<std::int64_t>(highest, 0);

    // 1, 2, 5, 10, 20, 50, ... 만원 until the range fits in maxSteps steps.
    static constexpr int kMantissas[] = {1, 2, 5};
    std::int64_t power = kManwon;
    ManwonScale scale{0, kManwon, kManwon};
    for (;;) {
        for (const int mantissa : kMantissas) {
            const std::int64_t step = power * mantissa;
            const std::int64_t axisLow = alignToStep(low, step, false);
            const std::int64_t axisHigh = std::max(alignToStep(high, step, true), axisLow + step);
            scale = {axisLow, axisHigh, step};
            if ((axisHigh - axisLow) / step <= maxSteps)
                return scale;
        }
        if (power > std::numeric_limits<std::int64_t>::max() / 100)
            return scale;
        power *= 10;
    }
}

std::u16string manwonLabel(std::int64_t won)
{
    if (won == 0)
        return u"0";
    return formatAmount(won / kManwon) + u"만원";
}
