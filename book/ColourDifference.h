#pragma once
// How different two colours look to a person: the CIEDE2000 colour difference of their CIELAB
// values (sRGB, D65 white). About 2 is just noticeable side by side; colours of bars that the eye
// must tell apart at a glance want 10 or more.

#include <QColor>

#include <array>
#include <cmath>
#include <numbers>

namespace colour_difference_detail {

inline std::array<double, 3> labOf(const QColor& colour)
{
    auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const double r = linear(colour.redF());
    const double g = linear(colour.greenF());
    const double b = linear(colour.blueF());
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

inline double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
inline double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

} // namespace colour_difference_detail

using Lab = std::array<double, 3>;

// Sharma, Wu and Dalal's formulation of CIEDE2000 with kL = kC = kH = 1.
inline double labDifference(const Lab& first, const Lab& second)
{
    using namespace colour_difference_detail;
    const auto [l1, a1, b1] = first;
    const auto [l2, a2, b2] = second;
    const double chromaMean = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2;
    const double power7 = std::pow(chromaMean, 7);
    const double g = 0.5 * (1 - std::sqrt(power7 / (power7 + std::pow(25.0, 7))));
    const double a1p = (1 + g) * a1;
    const double a2p = (1 + g) * a2;
    const double c1p = std::hypot(a1p, b1);
    const double c2p = std::hypot(a2p, b2);
    auto hue = [](double b, double a) {
        const double h = degrees(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1p = hue(b1, a1p);
    const double h2p = hue(b2, a2p);

    const double deltaL = l2 - l1;
    const double deltaC = c2p - c1p;
    double deltaHue = h2p - h1p;
    if (c1p * c2p == 0)
        deltaHue = 0;
    else if (deltaHue > 180)
        deltaHue -= 360;
    else if (deltaHue < -180)
        deltaHue += 360;
    const double deltaH = 2 * std::sqrt(c1p * c2p) * std::sin(radians(deltaHue / 2));

    const double lMean = (l1 + l2) / 2;
    const double cMean = (c1p + c2p) / 2;
    double hMean = h1p + h2p;
    if (c1p * c2p != 0) {
        if (std::abs(h1p - h2p) <= 180)
            hMean = (h1p + h2p) / 2;
        else
            hMean = h1p + h2p < 360 ? (h1p + h2p + 360) / 2 : (h1p + h2p - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(radians(hMean - 30)) + 0.24 * std::cos(radians(2 * hMean))
                     + 0.32 * std::cos(radians(3 * hMean + 6)) - 0.20 * std::cos(radians(4 * hMean - 63));
    const double deltaTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cMean7 = std::pow(cMean, 7);
    const double rc = 2 * std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
    const double sc = 1 + 0.045 * cMean;
    const double sh = 1 + 0.015 * cMean * t;
    const double rt = -std::sin(radians(2 * deltaTheta)) * rc;
    return std::sqrt(std::pow(deltaL / sl, 2) + std::pow(deltaC / sc, 2) + std::pow(deltaH / sh, 2)
                     + rt * (deltaC / sc) * (deltaH / sh));
}

inline double colourDifference(const QColor& first, const QColor& second)
{
    return labDifference(colour_difference_detail::labOf(first), colour_difference_detail::labOf(second));
}
