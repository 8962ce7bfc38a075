#include "plots/axis_ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace plots {

namespace {

// The two ends alone: for spans too narrow for the doubles or too wide for round steps.
LinearTicks endsOnly(double low, double high) {
    LinearTicks ticks;
    ticks.step = high / 2 - low / 2;
    ticks.values = {low, high};
    return ticks;
}

}  // namespace

LinearTicks roundTicks(double low, double high, int intervals) {
    if (!std::isfinite(low) || !std::isfinite(high)) return roundTicks(0, 1, intervals);
    if (high < low) std::swap(low, high);
    if (high == low) {
        // One value: a span of a tenth of it on each side (or 1 about zero).
        const double half = low == 0 ? 1 : std::max(std::abs(low) / 10, 1e-300);
        low = std::max(low - half, -std::numeric_limits<double>::max());
        high = std::min(high + half, std::numeric_limits<double>::max());
    }
    intervals = std::max(intervals, 1);
    // By halves, so that the span of two doubles near the largest does not overflow.
    const double raw = (high / 2 - low / 2) / intervals * 2;
    if (!(raw > 0) || !std::isfinite(raw)) return endsOnly(low, high);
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
    // Steps the doubles cannot count (the span a few of their last bits), or past their
    // range, leave the ends alone.
    if (!(step > 0) || !std::isfinite(step) || !(std::abs(firstIndex) < 1e15) ||
        !(std::abs(lastIndex) < 1e15) || !(lastIndex - firstIndex <= intervals + 2) ||
        !std::isfinite(lastIndex * step) || !std::isfinite(firstIndex * step))
        return endsOnly(low, high);
    LinearTicks ticks;
    ticks.step = step;
    for (double index = firstIndex; index <= lastIndex; ++index) {
        const double value = index * step;
        ticks.values.push_back(value == 0 ? 0 : value);  // never -0
    }
    return ticks;
}

std::vector<double> decadeTicks(double low, double high) {
    if (!(low > 0) || !std::isfinite(low)) low = 1;
    if (!(high > 0) || !std::isfinite(high)) high = low;
    if (high < low) std::swap(low, high);
    // Within the powers of ten a double holds, without its smallest.
    const auto exponent = [](double value, bool up) {
        const double power = up ? std::ceil(std::log10(value) - 1e-9)
                                : std::floor(std::log10(value) + 1e-9);
        return static_cast<int>(std::clamp(power, -300.0, 300.0));
    };
    const int first = exponent(low, false);
    int last = exponent(high, true);
    if (last == first) ++last;
    std::vector<double> ticks;
    for (int power = first; power <= last; ++power) ticks.push_back(std::pow(10.0, power));
    return ticks;
}

std::string tickLabel(double value, double step) {
    if (!std::isfinite(value)) return "";
    char text[64];
    // Beyond the decimals a reader counts, the digits that tell the ticks apart.
    if (!(step >= 1e-12) || !std::isfinite(step) || std::abs(value) >= 1e15) {
        std::snprintf(text, sizeof text, "%.6g", value);
        return text;
    }
    const int decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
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
