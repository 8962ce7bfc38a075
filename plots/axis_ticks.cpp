#include "plots/axis_ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plots {

LinearTicks roundTicks(double low, double high, int intervals) {
    if (high < low) std::swap(low, high);
    if (high == low) {
        // One value: a span of a tenth of it on each side (or 1 about zero).
        const double half = low == 0 ? 1 : std::abs(low) / 10;
        low -= half;
        high += half;
    }
    const double raw = (high - low) / std::max(intervals, 1);
    const double magnitude = std::pow(10, std::floor(std::log10(raw)));
    double step = 10 * magnitude;
    for (const double multiple : {1.0, 2.0, 5.0}) {
        if (multiple * magnitude >= raw * (1 - 1e-12)) {
            step = multiple * magnitude;
            break;
        }
    }
    // Counted in whole steps, so that no running sum drifts off the round values.
    const double firstIndex = std::floor(low / step + 1e-9);
    const double lastIndex = std::ceil(high / step - 1e-9);
    LinearTicks ticks;
    ticks.step = step;
    for (double index = firstIndex; index <= lastIndex; ++index) {
        const double value = index * step;
        ticks.values.push_back(value == 0 ? 0 : value);  // never -0
    }
    return ticks;
}

std::vector<double> decadeTicks(double low, double high) {
    if (high < low) std::swap(low, high);
    const int first = static_cast<int>(std::floor(std::log10(low) + 1e-9));
    int last = static_cast<int>(std::ceil(std::log10(high) - 1e-9));
    if (last == first) ++last;
    std::vector<double> ticks;
    for (int exponent = first; exponent <= last; ++exponent)
        ticks.push_back(std::pow(10.0, exponent));
    return ticks;
}

std::string tickLabel(double value, double step) {
    const int decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string label = text;
    if (label.find_first_not_of("-0.") == std::string::npos) return std::string(1, '0');
    return label;
}

ScaledUnit scaledUnit(const std::string& unit, double largest) {
    largest = std::abs(largest);
    if (largest > 0 && largest < 1e-3) return {1e-6, "µ" + unit};
    if (largest > 0 && largest < 1) return {1e-3, "m" + unit};
    return {1, unit};
}

}  // namespace plots
