#pragma once

#include <string>
#include <vector>

namespace plots {

// The ticks of a linear axis: round values (1, 2 or 5 times a power of ten apart) from
// the first at or below the data's low end to the first at or above its high end.
struct LinearTicks {
    double step = 1;
    std::vector<double> values;

    double first() const { return values.front(); }
    double last() const { return values.back(); }
};

// At most `intervals` steps covering [low, high]; a span of one value gets a round step
// of its own around it. Both must be finite.
LinearTicks roundTicks(double low, double high, int intervals = 8);

// The powers of ten from the one at or below `low` to the one at or above `high`, both
// positive: the major ticks of a logarithmic axis.
std::vector<double> decadeTicks(double low, double high);

// A tick's value as its label: as many decimals as the step needs and no more, so that
// the labels of one axis read alike (0, 0.5, 1, 1.5 come out 0.0, 0.5, 1.0, 1.5).
std::string tickLabel(double value, double step);

// The unit of an axis with the decimal prefix that keeps its largest value between 1 and
// 1000 (the flux in mWb or µWb rather than in tiny fractions of a Weber), and the factor
// that divides its values.
struct ScaledUnit {
    double factor = 1;
    std::string unit;
};
ScaledUnit scaledUnit(const std::string& unit, double largest);

}  // namespace plots
