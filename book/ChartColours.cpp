#include "book/ChartColours.h"

#include "book/CardColours.h"
#include "book/ColourDifference.h"

#include <algorithm>
#include <limits>

namespace {

// Hues around the circle at three depths: what a card takes when its own colour is too close.
const std::vector<QColor>& spreadPalette()
{
    static const std::vector<QColor> palette = [] {
        std::vector<QColor> colours;
        for (const auto& [saturation, value] : {std::pair{230, 200}, std::pair{255, 130}, std::pair{120, 235}}) {
            for (int hue = 0; hue < 360; hue += 12)
                colours.push_back(QColor::fromHsv(hue, saturation, value));
        }
        colours.push_back(QColor(90, 90, 90));
        return colours;
    }();
    return palette;
}

double leastDifference(const QColor& colour, const std::vector<QColor>& taken)
{
    double least = std::numeric_limits<double>::max();
    for (const QColor& other : taken)
        least = std::min(least, colourDifference(colour, other));
    return least;
}

} // namespace

std::vector<QColor> chartCardColours(std::span<const std::int32_t> cardTypes)
{
    // The background counts as taken: a bar must stand out from it as from its neighbours.
    std::vector<QColor> taken{QColor(Qt::white)};
    std::vector<QColor> colours;
    for (const std::int32_t cardType : cardTypes) {
        QColor colour = cardColour(cardType);
        if (leastDifference(colour, taken) < kLeastChartColourDifference) {
            const auto& palette = spreadPalette();
            colour = *std::max_element(palette.begin(), palette.end(), [&taken](const QColor& a, const QColor& b) {
                return leastDifference(a, taken) < leastDifference(b, taken);
            });
        }
        taken.push_back(colour);
        colours.push_back(colour);
    }
    return colours;
}
