/*
 * Draws B-H curves as one SVG chart with a logarithmic H axis and a linear B axis. Materials with
 * equal points are merged first, because the merged list fixes the number of curves, the legend
 * rows and the height of the picture. One pass over the merged points finds the extents, the
 * extents give the ticks, and the ticks give the two scales that place all the data. The frame is
 * drawn before the curves so that they paint over its grid. A material without B values counts as
 * air: it has no say in the extents and is drawn from its permeability.
 */
#include "plots/bh_curves_chart.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "plots/axis_ticks.h"
#include "plots/chart_frame.h"
#include "plots/svg_writer.h"

namespace plots {

namespace {

constexpr std::array<const char*, 10> COLOURS = {
    "#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e",
    "#8c564b", "#e377c2", "#17becf", "#bcbd22", "#555555",
};
// Kept apart from the palette, so that air neither uses up a colour nor shifts those of the other
// materials.
constexpr const char* AIR_COLOUR = "#7f7f7f";
// The pitch of the legend rows, used both for the chart's height and for placing the rows.
constexpr double LEGEND_ROW = 17;

// The materials that share their points drawn once: the first of them, with the tags
// and names of all.
std::vector<MaterialCurve> mergedByPoints(const std::vector<MaterialCurve>& materials) {
    std::vector<MaterialCurve> merged;
    for (const MaterialCurve& material : materials) {
        // The points must match exactly, value for value. Materials without points never merge,
        // since two empty lists would compare equal even where the permeabilities differ.
        const auto same = std::find_if(merged.begin(), merged.end(), [&](const MaterialCurve& m) {
            return !m.B.empty() && m.B == material.B && m.H == material.H;
        });
        if (same == merged.end()) {
            merged.push_back(material);
            continue;
        }
        // Tags "3" and "7" on the same points become "3, 7", in the order the materials came in.
        same->tag += ", " + material.tag;
        same->name += ", " + material.name;
    }
    return merged;
}

// Relies on B rising, so that its first and last values are the ends of the range.
std::string rangeText(const MaterialCurve& material) {
    if (material.B.empty()) return "B = μ0·H, any B";
    return readableNumber(material.B.front()) + " to " + readableNumber(material.B.back()) + " T";
}

}  // namespace

std::string bhCurvesSvg(const std::string& title, const std::vector<MaterialCurve>& materials) {
    const std::vector<MaterialCurve> curves = mergedByPoints(materials);
    double lowH = INFINITY;
    double highH = 0;
    double highB = 0;
    for (const MaterialCurve& curve : curves) {
        for (std::size_t i = 0; i < curve.B.size() && i < curve.H.size(); ++i) {
            // A logarithmic axis has no place for zero or negative H, and one infinite value would
            // spoil the extents.
            if (!(curve.H[i] > 0) || !std::isfinite(curve.H[i]) || !std::isfinite(curve.B[i]))
                continue;
            lowH = std::min(lowH, curve.H[i]);
            highH = std::max(highH, curve.H[i]);
            highB = std::max(highB, curve.B[i]);
        }
    }
    // With no usable point lowH is still infinite and the test fails. The axis then runs from 10
    // to 1e6, which leaves room to draw air alone.
    if (!(lowH <= highH)) {
        lowH = 10;
        highH = 1e6;
    }
    if (!(highB > 0)) highB = 2;
    const std::vector<double> decades = decadeTicks(lowH, highH);
    // The lines at 2 to 9 times each decade but the last, where the axis ends: 20, 30 up to 90
    // after 10.
    std::vector<double> minor;
    for (std::size_t i = 0; i + 1 < decades.size(); ++i)
        for (int multiple = 2; multiple <= 9; ++multiple) minor.push_back(multiple * decades[i]);
    // B starts from zero whatever the data. A top of 1.8 T over 6 intervals asks for steps of 0.3,
    // which round up to 0.5, so the axis ends at 2.
    const LinearTicks bTicks = roundTicks(0, highB, 6);

    // The legend below the axis title, where no curve runs.
    const double legendTop = AREA_BOTTOM + 78;
    const double height = legendTop + LEGEND_ROW * static_cast<double>(curves.size());
    const Scale x = Scale::logarithmic(decades.front(), decades.back(), AREA_LEFT, AREA_RIGHT);
    // The first tick goes to the bottom edge and the last to the top, as y grows downwards in SVG.
    const Scale y = Scale::linear(bTicks.first(), bTicks.last(), AREA_BOTTOM, AREA_TOP);
    SvgWriter svg(CHART_WIDTH, height);
    // The label step of 0 on the H axis makes each decade its own step for the label, since
    // decades have no common one.
    drawFrame(svg, height, title, x, {"field strength H (A/m)", decades, minor, 0, 1}, y,
              {"induction B (T)", bTicks.values, {}, bTicks.step, 1});

    // Used by the air line, whose B was not counted in the extents and so may climb past the top
    // tick.
    svg.open("clipPath", {{"id", "inside"}});
    svg.element("rect", {{"x", AREA_LEFT},
                         {"y", AREA_TOP},
                         {"width", AREA_RIGHT - AREA_LEFT},
                         {"height", AREA_BOTTOM - AREA_TOP}});
    svg.close();

    std::size_t colourIndex = 0;
    for (std::size_t index = 0; index < curves.size(); ++index) {
        const MaterialCurve& curve = curves[index];
        const bool air = curve.B.empty();
        // This index moves on for materials with points alone, while the legend row follows the
        // loop index. An eleventh such curve starts the palette again.
        const char* colour = air ? AIR_COLOUR : COLOURS[colourIndex++ % COLOURS.size()];
        // The stroke set here is inherited by the curve and the legend's line. Texts in the group
        // have to override it.
        svg.open("g", {{"class", "material"}, {"data-name", curve.name}, {"stroke", colour}});
        std::string points;
        if (air) {
            // B = μ0·H is a straight line only on linear axes: drawn by points along H.
            const double steps = 60;
            const double logLow = std::log10(decades.front());
            const double logHigh = std::log10(decades.back());
            for (int i = 0; i <= steps; ++i) {
                // Even steps in log H give points evenly spaced across the chart. From 10 to 1e6
                // the 60 steps make 12 to a decade, enough for the bend to look smooth.
                const double h = std::pow(10.0, logLow + (logHigh - logLow) * i / steps);
                if (!points.empty()) points += ' ';
                points += svgNumber(x(h)) + "," + svgNumber(y(curve.permeability * h));
            }
            svg.element("polyline", {{"class", "curve"},
                                     {"points", points},
                                     {"fill", "none"},
                                     {"stroke-width", 1.5},
                                     {"stroke-dasharray", "6 4"},
                                     {"clip-path", "url(#inside)"}});
        } else {
            for (std::size_t i = 0; i < curve.B.size() && i < curve.H.size(); ++i) {
                // Left out here as in the extents, because the logarithm of such a field does not
                // exist.
                if (!(curve.H[i] > 0)) continue;
                if (!points.empty()) points += ' ';
                points += svgNumber(x(curve.H[i])) + "," + svgNumber(y(curve.B[i]));
            }
            svg.element("polyline", {{"class", "curve"},
                                     {"points", points},
                                     {"fill", "none"},
                                     {"stroke-width", 2.0},
                                     {"stroke-linejoin", "round"}});
            // The ends of the admissible range, and the tag at the top one.
            for (const std::size_t end : {std::size_t{0}, curve.B.size() - 1}) {
                if (!(curve.H[end] > 0)) continue;
                svg.element("circle", {{"class", "range-end"},
                                       {"cx", x(curve.H[end])},
                                       {"cy", y(curve.B[end])},
                                       {"r", 3.5},
                                       {"fill", colour}});
            }
            // The white stroke is painted before the fill, so it forms a halo that keeps the
            // letters legible over grid and curves.
            if (curve.H.back() > 0)
                svg.element("text",
                            {{"class", "tag"},
                             {"x", x(curve.H.back()) - 6},
                             {"y", y(curve.B.back()) - 7},
                             {"text-anchor", "end"},
                             {"fill", colour},
                             {"stroke", "#ffffff"},
                             {"stroke-width", 3.0},
                             {"paint-order", "stroke"},
                             {"font-weight", "bold"}},
                            curve.tag);
        }
        // The legend's row: a stroke of the curve's line, its tag, name and range.
        const double rowY = legendTop + LEGEND_ROW * static_cast<double>(index);
        const double left = AREA_LEFT;
        svg.element("line", {{"x1", left},
                             {"y1", rowY - 4},
                             {"x2", left + 25},
                             {"y2", rowY - 4},
                             {"stroke-width", 2.0},
                             {"stroke-dasharray", air ? "6 4" : "none"}});
        svg.element("text",
                    {{"class", "legend"},
                     {"x", left + 32},
                     {"y", rowY},
                     {"fill", "#222222"},
                     {"stroke", "none"}},
                    curve.tag + "  " + curve.name + ": " + rangeText(curve));
        svg.close();
    }
    return svg.finish();
}

}  // namespace plots
