#include "plots/characteristic_chart.h"

#include <algorithm>

#include "plots/axis_ticks.h"
#include "plots/chart_frame.h"
#include "plots/svg_writer.h"

namespace plots {

namespace {

constexpr const char* LINE_COLOUR = "#1f5fa8";
constexpr const char* KNEE_COLOUR = "#c0392b";
constexpr const char* BAND_COLOUR = "#e3f4e1";
constexpr const char* BAND_EDGE_COLOUR = "#3c9a3c";
constexpr const char* UNSOLVED_COLOUR = "#888888";

// The low end of an axis: its origin too when the data start nearer to it than to their
// own top, so that the characteristic shows from zero as it is drawn by hand.
double axisLow(double low, double high) {
    return low > 0 && low < high / 2 ? 0 : low;
}

struct Extent {
    double low = INFINITY;
    double high = -INFINITY;
    void take(double value) {
        if (!std::isfinite(value)) return;
        low = std::min(low, value);
        high = std::max(high, value);
    }
    bool empty() const { return low > high; }
};

LinearTicks ticksOver(Extent extent) {
    if (extent.empty()) return roundTicks(0, 1);
    return roundTicks(axisLow(extent.low, extent.high), extent.high);
}

void drawFeasibleBand(SvgWriter& svg, const FmmaRange& range, const Scale& x, double first,
                      double last) {
    const double low = std::max(range.low, first);
    const double high = std::min(range.high, last);
    const std::string text =
        "feasible FMMA " + readableNumber(range.low) + " to " + readableNumber(range.high);
    svg.open("g", {{"class", "feasible"}});
    if (low <= high) {
        svg.element("rect", {{"x", x(low)},
                             {"y", AREA_TOP},
                             {"width", x(high) - x(low)},
                             {"height", AREA_BOTTOM - AREA_TOP},
                             {"fill", BAND_COLOUR},
                             {"fill-opacity", 0.7}});
        for (const double edge : {range.low, range.high}) {
            if (edge < first || edge > last) continue;
            svg.element("line", {{"class", "bound"},
                                 {"x1", x(edge)},
                                 {"y1", AREA_TOP},
                                 {"x2", x(edge)},
                                 {"y2", AREA_BOTTOM},
                                 {"stroke", BAND_EDGE_COLOUR},
                                 {"stroke-dasharray", "5 3"}});
        }
    }
    // Under the chart, beside the axis title, where no line of the chart runs.
    svg.element("text", {{"x", AREA_LEFT}, {"y", AREA_BOTTOM + 48}, {"fill", BAND_EDGE_COLOUR}},
                low <= high ? text : text + " (outside this sweep)");
    svg.close();
}

// The solved points as lines, one for each run of them without a point between that
// has no solution. A point within a quarter of a pixel of the one drawn before it adds
// nothing the eye can see, and is left out (the last of a run never is): a sweep of a
// million points is a line of a few thousand.
void drawLines(SvgWriter& svg, const std::vector<CharacteristicPoint>& points, const Scale& x,
               const Scale& y) {
    svg.open("g", {{"class", "line"},
                   {"fill", "none"},
                   {"stroke", LINE_COLOUR},
                   {"stroke-width", 2.0},
                   {"stroke-linejoin", "round"}});
    std::string run;
    std::size_t inRun = 0;
    double lastX = 0;
    double lastY = 0;
    bool pending = false;  // a point left out, drawn if it ends the run
    std::string pendingText;
    const auto add = [&](const std::string& text) {
        if (!run.empty()) run += ' ';
        run += text;
        ++inRun;
    };
    const auto flush = [&] {
        if (pending) add(pendingText);
        if (inRun >= 2) svg.element("polyline", {{"points", run}});
        run.clear();
        inRun = 0;
        pending = false;
    };
    for (const CharacteristicPoint& point : points) {
        if (!point.solved()) {
            flush();
            continue;
        }
        const double px = x(point.fmma);
        const double py = y(point.flux);
        const std::string text = svgNumber(px) + "," + svgNumber(py);
        if (inRun > 0 && std::abs(px - lastX) < 0.25 && std::abs(py - lastY) < 0.25) {
            pending = true;
            pendingText = text;
            continue;
        }
        pending = false;
        add(text);
        lastX = px;
        lastY = py;
    }
    flush();
    svg.close();
}

void drawDots(SvgWriter& svg, const std::vector<CharacteristicPoint>& points, const Scale& x,
              const Scale& y) {
    svg.open("g", {{"class", "points"}, {"fill", LINE_COLOUR}});
    for (const CharacteristicPoint& point : points)
        if (point.solved())
            svg.element("circle", {{"cx", x(point.fmma)}, {"cy", y(point.flux)}, {"r", 3.0}});
    svg.close();
}

// A point without a solution, as a cross on the axis of the coordinate it has.
void drawUnsolved(SvgWriter& svg, const std::vector<CharacteristicPoint>& points, const Scale& x,
                  const Scale& y) {
    svg.open("g", {{"class", "unsolved"}, {"stroke", UNSOLVED_COLOUR}, {"stroke-width", 1.5}});
    bool unsolved = false;
    for (const CharacteristicPoint& point : points) {
        if (point.solved()) continue;
        double cx = AREA_LEFT;
        double cy = AREA_BOTTOM;
        if (std::isfinite(point.fmma))
            cx = x(point.fmma);
        else if (std::isfinite(point.flux))
            cy = y(point.flux);
        else
            continue;
        svg.element("path", {{"d", std::string("M") + svgNumber(cx - 4) + "," + svgNumber(cy - 4) +
                                       "l8,8m0,-8l-8,8"}});
        unsolved = true;
    }
    if (unsolved)
        svg.element("text",
                    {{"x", AREA_RIGHT},
                     {"y", AREA_BOTTOM + 48},
                     {"text-anchor", "end"},
                     {"fill", UNSOLVED_COLOUR},
                     {"stroke", "none"}},
                    "× no solution");
    svg.close();
}

void drawKnee(SvgWriter& svg, const Knee& knee, const Scale& x, const Scale& y,
              const ScaledUnit& fluxUnit) {
    const double cx = x(knee.fmma);
    const double cy = y(knee.flux);
    if (cx < AREA_LEFT || cx > AREA_RIGHT || cy < AREA_TOP || cy > AREA_BOTTOM) return;
    svg.open("g", {{"class", "knee"}, {"stroke", KNEE_COLOUR}});
    svg.element("path", {{"d", std::string("M") + svgNumber(AREA_LEFT) + "," + svgNumber(cy) + "H" +
                                   svgNumber(cx) + "V" + svgNumber(AREA_BOTTOM)},
                         {"fill", "none"},
                         {"stroke-dasharray", "4 3"}});
    svg.element("circle",
                {{"cx", cx}, {"cy", cy}, {"r", 6.0}, {"fill", "none"}, {"stroke-width", 2.0}});
    // A rising characteristic leaves the space below it on the right of the knee empty,
    // and the space above it on the left: the note goes where there is room.
    const bool roomOnTheRight = cx < AREA_RIGHT - 260;
    svg.element("text",
                {{"x", roomOnTheRight ? cx + 10 : cx - 10},
                 {"y", roomOnTheRight ? cy + 20 : cy - 12},
                 {"text-anchor", roomOnTheRight ? "start" : "end"},
                 {"fill", KNEE_COLOUR},
                 {"stroke", "none"}},
                "knee: " + readableNumber(knee.flux / fluxUnit.factor) + " " + fluxUnit.unit +
                    " at FMMA " + readableNumber(knee.fmma));
    svg.close();
}

}  // namespace

std::string characteristicSvg(const CharacteristicData& data) {
    Extent fmma;
    Extent flux;
    for (const CharacteristicPoint& point : data.points) {
        fmma.take(point.fmma);
        flux.take(point.flux);
    }
    const LinearTicks xTicks = ticksOver(fmma);
    const LinearTicks yTicks = ticksOver(flux);
    const ScaledUnit fluxUnit =
        scaledUnit("Wb", std::max(std::abs(yTicks.first()), std::abs(yTicks.last())));
    const Scale x = Scale::linear(xTicks.first(), xTicks.last(), AREA_LEFT, AREA_RIGHT);
    const Scale y = Scale::linear(yTicks.first(), yTicks.last(), AREA_BOTTOM, AREA_TOP);

    SvgWriter svg(CHART_WIDTH, CHART_HEIGHT);
    const AxisLook xAxis{"FMMA (ampere-turns)", xTicks.values, {}, xTicks.step, 1};
    const AxisLook yAxis{
        "flux Φ (" + fluxUnit.unit + ")", yTicks.values, {}, yTicks.step, fluxUnit.factor};
    drawFrame(svg, CHART_HEIGHT, data.title, x, xAxis, y, yAxis);
    if (data.feasible) drawFeasibleBand(svg, *data.feasible, x, xTicks.first(), xTicks.last());
    drawLines(svg, data.points, x, y);
    if (data.points.size() <= MOST_DOTS) drawDots(svg, data.points, x, y);
    drawUnsolved(svg, data.points, x, y);
    if (data.knee) drawKnee(svg, *data.knee, x, y, fluxUnit);
    return svg.finish();
}

}  // namespace plots
