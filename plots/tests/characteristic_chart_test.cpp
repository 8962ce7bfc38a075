/*
 * Draws characteristics and checks them by reading the SVG back: the scales are rebuilt from the
 * tick labels, and the pixels of dots, lines, bands and crosses become FMMA and flux again. A
 * point with NAN in one coordinate is unsolved; the tests expect it as a cross on the axis of the
 * coordinate it does have, and as a break in the line. Short sweeps show a dot for each solved
 * point, while a long one is thinned to a line without dots. A feasible range and a knee are
 * optional and leave no group when absent.
 */
#include "plots/characteristic_chart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <string>
#include <vector>

#include "plots/chart_frame.h"
#include "plots/tests/chart_reading.h"

namespace plots {
namespace {

using ::testing::HasSubstr;

// A sweep of a ring of iron with a gap: the flux in milliwebers, some points beyond the
// feasible range.
CharacteristicData ringSweep() {
    CharacteristicData data;
    data.title = "ring.toml";
    const double fmma[] = {200, 400, 600, 800, 1000, 1200, 1400, 1600};
    // The two unsolved points, at 1400 and 1600, lie above the feasible range's upper end of 1290.
    const double flux[] = {0.0011, 0.0023, 0.0034, 0.0043, 0.0049, 0.0052, NAN, NAN};
    for (int i = 0; i < 8; ++i) data.points.push_back({fmma[i], flux[i]});
    data.feasible = FmmaRange{150, 1290};
    data.knee = Knee{870, 0.0045};
    return data;
}

// The unnamed namespace keeps this type apart from the one of the same name in the curves' test.
struct Read {
    tinyxml2::XMLDocument document;
    ReadScale x, y;
};

// Both axes are read as linear, the default of readScale. A failed ASSERT ends this function but
// not the test that called it.
void read(const std::string& svg, Read& chart) {
    ASSERT_EQ(chart.document.Parse(svg.c_str()), tinyxml2::XML_SUCCESS) << svg;
    chart.x = readScale(chart.document, "x-axis", "x");
    chart.y = readScale(chart.document, "y-axis", "y");
    ASSERT_GE(chart.x.ticks.size(), 3u);
    ASSERT_GE(chart.y.ticks.size(), 3u);
}

TEST(CharacteristicChart, TicksStandAtRoundValuesEvenlyFromTheOrigin) {
    Read chart;
    read(characteristicSvg(ringSweep()), chart);
    EXPECT_DOUBLE_EQ(chart.x.firstValue, 0);
    EXPECT_DOUBLE_EQ(chart.y.firstValue, 0);
    EXPECT_GE(chart.x.lastValue, 1600);
    // The labels print milliwebers, but readScale multiplies them by the factor of the title's
    // prefix, so this value is in webers like the data.
    EXPECT_GE(chart.y.lastValue, 0.0052);
    for (const ReadScale* scale : {&chart.x, &chart.y}) {
        const double step = scale->ticks[1].second - scale->ticks[0].second;
        // Splits the step into a power of ten and a leading digit: 200 gives 100 and 2. The digit
        // is compared with a tolerance because the step is a difference of parsed labels.
        const double magnitude = std::pow(10, std::floor(std::log10(step)));
        const double leading = step / magnitude;
        EXPECT_TRUE(std::abs(leading - 1) < 1e-9 || std::abs(leading - 2) < 1e-9 ||
                    std::abs(leading - 5) < 1e-9)
            << step;
        for (const auto& [pixel, value] : scale->ticks)
            EXPECT_NEAR(scale->pixelOf(value), pixel, 0.01) << value;
    }
    const auto titles = withClass(chart.document, "axis-title");
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_STREQ(titles[0]->GetText(), "FMMA (ampere-turns)");
    EXPECT_STREQ(titles[1]->GetText(), "flux Φ (mWb)");
}

TEST(CharacteristicChart, EachSolvedPointSitsWhereItsNumbersSay) {
    const CharacteristicData data = ringSweep();
    Read chart;
    read(characteristicSvg(data), chart);
    const auto dots = withClass(chart.document, "points");
    ASSERT_EQ(dots.size(), 1u);
    const auto circles = children(*dots[0], "circle");
    ASSERT_EQ(circles.size(), 6u);  // the two points without a solution have no dot
    const auto lines = withClass(chart.document, "line");
    ASSERT_EQ(lines.size(), 1u);
    const auto polylines = children(*lines[0], "polyline");
    // The unsolved points come last in this sweep, so the solved ones form a single unbroken run.
    ASSERT_EQ(polylines.size(), 1u);
    const auto vertices = polylinePoints(*polylines[0]);
    ASSERT_EQ(vertices.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const CharacteristicPoint& point = data.points[i];
        // Half a pixel's worth of the axis, and the hundredth the file rounds to.
        const double fmmaTolerance = (chart.x.lastValue - chart.x.firstValue) / 700 / 2;
        // The 700 and 400 are the plotting area's width and height in pixels, 790 - 90 and 450 -
        // 50.
        const double fluxTolerance = (chart.y.lastValue - chart.y.firstValue) / 400 / 2;
        EXPECT_NEAR(chart.x.valueAt(number(*circles[i], "cx")), point.fmma, fmmaTolerance);
        EXPECT_NEAR(chart.y.valueAt(number(*circles[i], "cy")), point.flux, fluxTolerance);
        EXPECT_NEAR(chart.x.valueAt(vertices[i].first), point.fmma, fmmaTolerance);
        EXPECT_NEAR(chart.y.valueAt(vertices[i].second), point.flux, fluxTolerance);
    }
}

TEST(CharacteristicChart, MarksTheFeasibleRangeTheKneeAndThePointsWithoutASolution) {
    const CharacteristicData data = ringSweep();
    Read chart;
    const std::string svg = characteristicSvg(data);
    read(svg, chart);
    const auto feasible = withClass(chart.document, "feasible");
    ASSERT_EQ(feasible.size(), 1u);
    const auto band = children(*feasible[0], "rect");
    ASSERT_EQ(band.size(), 1u);
    EXPECT_NEAR(chart.x.valueAt(number(*band[0], "x")), 150, 2);
    // A rect holds its left edge and its width, so the upper end of the range is read at their
    // sum.
    EXPECT_NEAR(chart.x.valueAt(number(*band[0], "x") + number(*band[0], "width")), 1290, 2);
    const auto bounds = withClass(chart.document, "bound");
    ASSERT_EQ(bounds.size(), 2u);
    // The bounds follow the order of the range, the upper one second.
    EXPECT_NEAR(chart.x.valueAt(number(*bounds[1], "x1")), 1290, 2);
    EXPECT_THAT(svg, HasSubstr("feasible FMMA 150 to 1290"));

    const auto knee = withClass(chart.document, "knee");
    ASSERT_EQ(knee.size(), 1u);
    const auto ring = children(*knee[0], "circle");
    ASSERT_EQ(ring.size(), 1u);
    EXPECT_NEAR(chart.x.valueAt(number(*ring[0], "cx")), 870, 2);
    EXPECT_NEAR(chart.y.valueAt(number(*ring[0], "cy")), 0.0045, 1e-5);
    EXPECT_THAT(svg, HasSubstr("knee: 4.5 mWb at FMMA 870"));

    // The two FMMA values without a solution, crossed on the FMMA axis.
    const auto unsolved = withClass(chart.document, "unsolved");
    ASSERT_EQ(unsolved.size(), 1u);
    const auto crosses = children(*unsolved[0], "path");
    ASSERT_EQ(crosses.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string d = crosses[i]->Attribute("d");
        // The path starts with a one-letter command, and the number after it is the cross's left
        // edge; its centre, where the FMMA is read, lies 4 pixels further right.
        const double left = std::strtod(d.c_str() + 1, nullptr);
        // Points 6 and 7 are the two whose flux is NAN.
        EXPECT_NEAR(chart.x.valueAt(left + 4), data.points[6 + i].fmma, 2) << d;
    }
}

TEST(CharacteristicChart, ASweepOfFluxesMarksTheFluxesWithoutAnFmmaOnTheFluxAxis) {
    CharacteristicData data;
    // Here the flux is given and the FMMA is what may be missing: the first and the fourth point
    // have none.
    data.points = {{NAN, 0.0001}, {300, 0.002}, {700, 0.004}, {NAN, 0.006}, {2000, 0.008}};
    Read chart;
    read(characteristicSvg(data), chart);
    // If the group were missing, at() would throw and fail the test, where an index would read
    // past the vector's end.
    const auto crosses = children(*withClass(chart.document, "unsolved").at(0), "path");
    ASSERT_EQ(crosses.size(), 2u);
    const std::string d = crosses[1]->Attribute("d");
    // The number after the first comma is the cross's top edge; y grows downwards, so the centre
    // is 4 pixels further on.
    const double top = std::strtod(d.c_str() + d.find(',') + 1, nullptr);
    EXPECT_NEAR(chart.y.valueAt(top + 4), 0.006, 1e-5);
    // The run before the unsolved point and the point after it: one line of two points;
    // a lone point is only its dot.
    const auto polylines = children(*withClass(chart.document, "line").at(0), "polyline");
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylinePoints(*polylines[0]).size(), 2u);
    EXPECT_TRUE(withClass(chart.document, "feasible").empty());
    EXPECT_TRUE(withClass(chart.document, "knee").empty());
}

// A long sweep: one line without dots, of the points a pixel can tell apart. Every
// vertex is a point of the sweep, in order, the last one included, and every point of the
// sweep lies within half a pixel of a vertex.
TEST(CharacteristicChart, ALongSweepIsOneLineOfThePointsAPixelTellsApart) {
    CharacteristicData data;
    // At most 700 pixels take 50000 points, at least 71 to a pixel across, and the logarithm
    // flattens the curve so that neighbours nearly coincide.
    for (int i = 1; i <= 50000; ++i) data.points.push_back({i * 1.0, 1e-3 * std::log1p(i)});
    Read chart;
    read(characteristicSvg(data), chart);
    EXPECT_TRUE(withClass(chart.document, "points").empty());
    const auto polylines = children(*withClass(chart.document, "line").at(0), "polyline");
    ASSERT_EQ(polylines.size(), 1u);
    const auto vertices = polylinePoints(*polylines[0]);
    // The vertices have to be fewer than a tenth of the points, yet more than the 700 pixels of
    // the area's width, so that thinning neither does nothing nor coarsens the line.
    EXPECT_LT(vertices.size(), 5000u);
    EXPECT_GT(vertices.size(), 700u);
    // Walking the points in order: each vertex is the next point drawn (to the hundredth
    // of a pixel the file writes), and a point left out lies near the vertex before it.
    std::size_t vertex = 0;
    bool first = true;
    for (const CharacteristicPoint& point : data.points) {
        const double px = chart.x.pixelOf(point.fmma);
        const double py = chart.y.pixelOf(point.flux);
        // Each coordinate is compared on its own, so `within` is half the side of a square around
        // the vertex, not a radius.
        const auto at = [&](std::size_t v, double within) {
            return std::abs(vertices[v].first - px) < within &&
                   std::abs(vertices[v].second - py) < within;
        };
        if (first) {
            ASSERT_TRUE(at(0, 0.01));
            first = false;
        } else if (vertex + 1 < vertices.size() && at(vertex + 1, 0.01)) {
            ++vertex;
        }
        ASSERT_TRUE(at(vertex, 0.5)) << point.fmma;
    }
    // A vertex that matched no point, or came out of order, would have held the walk back, so
    // reaching the last index shows that every vertex was met in turn.
    EXPECT_EQ(vertex, vertices.size() - 1);
    EXPECT_NEAR(chart.x.valueAt(vertices.back().first), 50000, 0.1);
    EXPECT_NEAR(chart.y.valueAt(vertices.back().second), 1e-3 * std::log1p(50000), 1e-6);
}

TEST(CharacteristicChart, AFeasibleRangeOutsideTheSweepIsSaidNotDrawn) {
    CharacteristicData data;
    // No flux here is a number, and read() still asks for at least three labelled ticks on the
    // flux axis.
    data.points = {{100, NAN}, {200, NAN}};
    data.feasible = FmmaRange{5000, 9000};
    Read chart;
    const std::string svg = characteristicSvg(data);
    read(svg, chart);
    // The group is still there to carry the note, but it holds no band.
    EXPECT_TRUE(children(*withClass(chart.document, "feasible").at(0), "rect").empty());
    EXPECT_THAT(svg, HasSubstr("feasible FMMA 5000 to 9000 (outside this sweep)"));
}

TEST(CharacteristicChart, RsvgConvertDrawsIt) {
    EXPECT_TRUE(rsvgConvertReads(characteristicSvg(ringSweep()), "characteristic"));
    // Default data has no points, yet the result still has to be a picture that rsvg-convert
    // accepts.
    CharacteristicData empty;
    EXPECT_TRUE(rsvgConvertReads(characteristicSvg(empty), "empty-characteristic"));
}

}  // namespace
}  // namespace plots
