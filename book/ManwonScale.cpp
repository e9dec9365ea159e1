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
    const std::int64_t low = alignToStep(std::min<std::int64_t>(lowest, 0), kManwon, false);
    const std::int64_t high = std::max<std::int64_t>(highest, 0);

    // 1, 2, 5, 10, 20, 50, ... 만원 until the range fits in maxSteps steps.
    static constexpr int kMantissas[] = {1, 2, 5};
    std::int64_t power = kManwon;
    ManwonScale scale{0, kManwon, kManwon};
    for (;;) {
        for (const int mantissa : kMantissas) {
            const std::int64_t step = power * mantissa;
            const std::int64_t axisHigh = low == 0 && high == 0 ? step : alignToStep(high, kManwon, true);
            scale = {low, axisHigh, step};
            const std::int64_t steps = (axisHigh - low + step - 1) / step;
            if (steps <= maxSteps)
                return scale;
        }
        if (power > std::numeric_limits<std::int64_t>::max() / 100)
            return scale;
        power *= 10;
    }
}

std::vector<std::int64_t> manwonTicks(const ManwonScale& scale)
{
    std::vector<std::int64_t> ticks;
    if (scale.step <= 0)
        return ticks;
    for (std::int64_t tick = alignToStep(scale.low, scale.step, true); tick <= scale.high; tick += scale.step)
        ticks.push_back(tick);
    return ticks;
}

std::u16string manwonLabel(std::int64_t won)
{
    if (won == 0)
        return u"0";
    return formatAmount(won / kManwon) + u"만원";
}

std::u16string shortAmount(std::int64_t won)
{
    // |won| without overflow at the lowest value.
    const std::uint64_t size = won < 0 ? std::uint64_t(-(won + 1)) + 1 : std::uint64_t(won);
    if (size < std::uint64_t(kManwon))
        return formatAmount(won);
    // Tenths of the unit, rounded half away from zero; 9,999.95만 and over is 1억.
    const auto tenthsOf = [size](std::uint64_t unit) { return (size + unit / 20) / (unit / 10); };
    std::uint64_t tenths = tenthsOf(kManwon);
    const bool eok = tenths >= 100'000;
    if (eok)
        tenths = tenthsOf(100'000'000);
    std::u16string text = won < 0 ? u"-" : u"";
    text += formatAmount(std::int64_t(tenths / 10));
    if (tenths % 10 != 0)
        text += u"." + std::u16string(1, char16_t(u'0' + tenths % 10));
    return text + (eok ? u"억" : u"만");
}
