#pragma once

#include <string>
#include <vector>

#include "plots/scale.h"
#include "plots/svg_writer.h"

namespace plots {

// Both charts are this wide (the characteristic this high, the curves' chart higher by its
// legend), their plotting area this rectangle, in pixels.
constexpr double CHART_WIDTH = 820;
constexpr double CHART_HEIGHT = 520;
constexpr double AREA_LEFT = 90;
constexpr double AREA_RIGHT = 790;
constexpr double AREA_TOP = 50;
constexpr double AREA_BOTTOM = 450;

// One axis as the frame draws it: its title (quantity and unit), the labelled ticks,
// unlabelled minor ones, and how a value becomes its label.
struct AxisLook {
    std::string title;
    std::vector<double> ticks;
    std::vector<double> minorTicks;
    double labelStep = 1;    // the ticks' step, for the decimals of the labels; 0: each its own
    double labelFactor = 1;  // a label shows value / labelFactor
};

// The chart's title, the white area with its grid, the axes' ticks, labels and titles.
// Each axis is one group (class "x-axis", "y-axis") whose texts of class "tick-label"
// stand at their ticks, so that a reader of the file finds the scale as a reader of the
// picture does.
void drawFrame(SvgWriter& svg, double height, const std::string& title, const Scale& x,
               const AxisLook& xAxis, const Scale& y, const AxisLook& yAxis);

// A number for a note on the chart: four significant digits at most (no trailing zeros),
// without an exponent between a thousandth and a million.
std::string readableNumber(double value);

}  // namespace plots
