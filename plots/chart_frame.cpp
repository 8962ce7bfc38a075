/*
 * Draws what the charts share: background, title, grid, ticks with labels, axis titles and the
 * outline of the plot area. Positions come from the caller's scales, so the same scales must serve
 * for the data drawn afterwards. Later SVG elements paint over earlier ones, hence the frame has
 * to come before the data. The number formatting for notes and legends is here too, apart from the
 * tick labels, whose decimals follow the step of the axis.
 */
#include "plots/chart_frame.h"

#include <cmath>
#include <cstdio>

#include "plots/axis_ticks.h"

namespace plots {

namespace {

constexpr double TICK_LENGTH = 6;
constexpr const char* GRID_COLOUR = "#d8d8d8";
constexpr const char* MINOR_GRID_COLOUR = "#efefef";
constexpr const char* AXIS_COLOUR = "#333333";

void drawGridLines(SvgWriter& svg, const Scale& x, const Scale& y, const std::vector<double>& xs,
                   const std::vector<double>& ys, const char* colour) {
    // Without this an axis pair with no minor ticks would leave an empty group in the picture.
    if (xs.empty() && ys.empty()) return;
    svg.open("g", {{"class", "grid"}, {"stroke", colour}, {"stroke-width", 1.0}});
    for (const double value : xs)
        svg.element("line",
                    {{"x1", x(value)}, {"y1", AREA_TOP}, {"x2", x(value)}, {"y2", AREA_BOTTOM}});
    for (const double value : ys)
        svg.element("line",
                    {{"x1", AREA_LEFT}, {"y1", y(value)}, {"x2", AREA_RIGHT}, {"y2", y(value)}});
    svg.close();
}

// A label step of 0 means the ticks have no common step, and the value stands in for it: 0.1 gets
// one decimal, 1000 none. Value and step are both divided by the factor, or the decimals would be
// those of the unscaled unit. With a factor of 1e-3, 0.002 in steps of 0.0005 is labelled 2.0.
std::string labelOf(const AxisLook& axis, double value) {
    const double step = axis.labelStep > 0 ? axis.labelStep : value;
    return tickLabel(value / axis.labelFactor, step / axis.labelFactor);
}

}  // namespace

std::string readableNumber(double value) {
    char text[64];
    const double magnitude = std::abs(value);
    // Zero would otherwise fall under the small magnitudes below and come out as 0.000e+00.
    if (value == 0) return "0";
    if (magnitude < 1e-3 || magnitude >= 1e6) {
        std::snprintf(text, sizeof text, "%.3e", value);
        return text;
    }
    // Four significant digits, though integer digits are never cut: 12.5 has two before the point
    // and gets two decimals, 0.001234 gets six, and 123456 none.
    const int integerDigits = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    std::snprintf(text, sizeof text, "%.*f", std::max(0, 4 - integerDigits), value);
    std::string number = text;
    // Zeros are trimmed after a decimal point alone, so 1200 keeps its own. 2.000 is cut to "2."
    // and then loses the point as well.
    if (number.find('.') != std::string::npos) {
        number.erase(number.find_last_not_of('0') + 1);
        if (number.back() == '.') number.pop_back();
    }
    return number;
}

// The height is passed in because a chart with a legend below its axis is taller than one without.
// The background must be the first element, or it would hide the rest.
void drawFrame(SvgWriter& svg, double height, const std::string& title, const Scale& x,
               const AxisLook& xAxis, const Scale& y, const AxisLook& yAxis) {
    svg.element("rect", {{"width", CHART_WIDTH}, {"height", height}, {"fill", "#ffffff"}});
    svg.element("text",
                {{"class", "title"},
                 {"x", CHART_WIDTH / 2},
                 {"y", 28.0},
                 {"text-anchor", "middle"},
                 {"font-size", 16.0},
                 {"font-weight", "bold"}},
                title);
    // Minor lines go first, so that the darker major ones lie on top where they cross.
    drawGridLines(svg, x, y, xAxis.minorTicks, yAxis.minorTicks, MINOR_GRID_COLOUR);
    drawGridLines(svg, x, y, xAxis.ticks, yAxis.ticks, GRID_COLOUR);

    svg.open("g", {{"class", "x-axis"}});
    for (const double value : xAxis.ticks) {
        svg.element("line", {{"x1", x(value)},
                             {"y1", AREA_BOTTOM},
                             {"x2", x(value)},
                             {"y2", AREA_BOTTOM + TICK_LENGTH},
                             {"stroke", AXIS_COLOUR}});
        svg.element("text",
                    {{"class", "tick-label"},
                     {"x", x(value)},
                     {"y", AREA_BOTTOM + TICK_LENGTH + 15},
                     {"text-anchor", "middle"}},
                    labelOf(xAxis, value));
    }
    svg.element("text",
                {{"class", "axis-title"},
                 {"x", (AREA_LEFT + AREA_RIGHT) / 2},
                 {"y", AREA_BOTTOM + 48},
                 {"text-anchor", "middle"}},
                xAxis.title);
    svg.close();

    svg.open("g", {{"class", "y-axis"}});
    for (const double value : yAxis.ticks) {
        svg.element("line", {{"x1", AREA_LEFT - TICK_LENGTH},
                             {"y1", y(value)},
                             {"x2", AREA_LEFT},
                             {"y2", y(value)},
                             {"stroke", AXIS_COLOUR}});
        // The shift of 4.5 lowers the baseline, so that the label's middle rather than its foot is
        // level with the tick.
        svg.element("text",
                    {{"class", "tick-label"},
                     {"x", AREA_LEFT - TICK_LENGTH - 4},
                     {"y", y(value)},
                     {"text-anchor", "end"},
                     {"dy", 4.5}},
                    labelOf(yAxis, value));
    }
    // The title turns about its own anchor point. A rotation without a centre would be about the
    // picture's origin and carry the text away.
    const std::string middle = svgNumber((AREA_TOP + AREA_BOTTOM) / 2);
    svg.element("text",
                {{"class", "axis-title"},
                 {"x", 24.0},
                 {"y", (AREA_TOP + AREA_BOTTOM) / 2},
                 {"text-anchor", "middle"},
                 {"transform", "rotate(-90 24 " + middle + ")"}},
                yAxis.title);
    svg.close();

    // Drawn after the grid to cover the ends of its lines, and without a fill so that the grid
    // stays visible.
    svg.element("rect", {{"class", "area"},
                         {"x", AREA_LEFT},
                         {"y", AREA_TOP},
                         {"width", AREA_RIGHT - AREA_LEFT},
                         {"height", AREA_BOTTOM - AREA_TOP},
                         {"fill", "none"},
                         {"stroke", AXIS_COLOUR}});
}

}  // namespace plots
