/*
 * Draws a fixed set of materials and reads the SVG back with an XML parser, so that curves are
 * judged by the values their pixels stand for. Each reading test fills a Read, whose two scales
 * are rebuilt from the printed tick labels, then turns vertices and circles back into H and B and
 * compares them with the material's own data. The last test hands the picture to the external
 * program rsvg-convert, which has to be installed for it to pass.
 */
#include "plots/bh_curves_chart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <string>
#include <vector>

#include "plots/tests/chart_reading.h"

namespace plots {
namespace {

using ::testing::HasSubstr;

// Three curves as the catalogue gives them (two with the same points), one of a file's
// own and air.
std::vector<MaterialCurve> someMaterials() {
    const std::vector<double> ironB = {0.1, 0.5, 1.0, 1.5, 2.0, 2.5};
    const std::vector<double> ironH = {70, 140, 400, 2000, 25000, 300000};
    // The last value is a permeability: 0 for the materials that have a table, and set for air,
    // whose B and H are empty.
    return {
        {"1", "FERRO FUCINATO", ironB, ironH, 0},
        {"2", "ACCIAIO FUSO", ironB, ironH, 0},
        {"6", "LAMIERA A CRISTALLI ORIENTATI", {1.0, 1.3, 1.5, 1.7}, {40, 88, 140, 1600}, 0},
        {"a", "M270-35A", {0.2, 0.5, 1.0, 1.3, 1.5, 1.7}, {35, 60, 110, 210, 850, 5300}, 0},
        {"7", "ARIA", {}, {}, 1.25664e-6},
    };
}

// The elements found in a chart are pointers into this document, so the Read has to outlive them.
struct Read {
    tinyxml2::XMLDocument document;
    ReadScale h, b;
};

// The result goes into an argument because the ASSERT macros need a function returning void. A
// failed one leaves this function only; the calling test runs on.
void read(const std::string& svg, Read& chart) {
    ASSERT_EQ(chart.document.Parse(svg.c_str()), tinyxml2::XML_SUCCESS) << svg;
    // The field axis is read as logarithmic, so values between the labels are interpolated by
    // their logarithms.
    chart.h = readScale(chart.document, "x-axis", "x", true);
    chart.b = readScale(chart.document, "y-axis", "y");
    ASSERT_GE(chart.h.ticks.size(), 3u);
    ASSERT_GE(chart.b.ticks.size(), 3u);
}

// The group that draws the material `name`, alone or with others of the same points.
const tinyxml2::XMLElement* materialNamed(const Read& chart, const std::string& name) {
    for (const tinyxml2::XMLElement* group : withClass(chart.document, "material")) {
        // Both the group's list and the name sought are wrapped in separators, so only a whole
        // name matches: "FUSO" is not found in ", FERRO FUCINATO, ACCIAIO FUSO,".
        const std::string names = std::string(", ") + group->Attribute("data-name") + ",";
        if (names.find(", " + name + ",") != std::string::npos) return group;
    }
    return nullptr;
}

TEST(BhCurvesChart, TheFieldAxisRunsInDecadesOverEveryCurve) {
    Read chart;
    read(bhCurvesSvg("materials", someMaterials()), chart);
    // The tables' fields run from 35 to 300000 A/m, and the powers of ten around them are 10 and
    // 1e6.
    EXPECT_DOUBLE_EQ(chart.h.firstValue, 10);
    EXPECT_DOUBLE_EQ(chart.h.lastValue, 1e6);
    // Every decade equally wide: the labels stand where a logarithmic axis puts them.
    for (const auto& [pixel, value] : chart.h.ticks)
        EXPECT_NEAR(chart.h.pixelOf(value), pixel, 0.01);
    EXPECT_DOUBLE_EQ(chart.b.firstValue, 0);
    EXPECT_GE(chart.b.lastValue, 2.5);
    const auto titles = withClass(chart.document, "axis-title");
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_STREQ(titles[0]->GetText(), "field strength H (A/m)");
    EXPECT_STREQ(titles[1]->GetText(), "induction B (T)");
}

TEST(BhCurvesChart, EachCurvesPointsSitWhereTheTableSaysWithItsRangeEndsMarked) {
    const std::vector<MaterialCurve> materials = someMaterials();
    Read chart;
    read(bhCurvesSvg("materials", materials), chart);
    // Index 1 is drawn in the group of index 0, and index 4 is air, which has no table to compare
    // with.
    for (const std::size_t index : {0, 2, 3}) {
        const MaterialCurve& material = materials[index];
        SCOPED_TRACE(material.name);
        const tinyxml2::XMLElement* group = materialNamed(chart, material.name);
        ASSERT_NE(group, nullptr);
        const auto line = children(*group, "polyline");
        ASSERT_EQ(line.size(), 1u);
        const auto vertices = polylinePoints(*line[0]);
        ASSERT_EQ(vertices.size(), material.B.size());
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            // A hundredth of a pixel: a part in ten thousand of H, a ten-thousandth of a T.
            EXPECT_NEAR(chart.h.valueAt(vertices[i].first) / material.H[i], 1, 1e-3);
            EXPECT_NEAR(chart.b.valueAt(vertices[i].second), material.B[i], 1e-3);
        }
        const auto ends = children(*group, "circle");
        ASSERT_EQ(ends.size(), 2u);
        // The height alone tells the two ends apart, since B rises all along each of these tables.
        EXPECT_NEAR(chart.b.valueAt(number(*ends[0], "cy")), material.B.front(), 1e-3);
        EXPECT_NEAR(chart.b.valueAt(number(*ends[1], "cy")), material.B.back(), 1e-3);
        const auto texts = children(*group, "text");
        ASSERT_EQ(texts.size(), 2u);  // the tag at the curve's top, the legend's row
        EXPECT_THAT(texts[0]->GetText(), HasSubstr(material.tag));
    }
}

TEST(BhCurvesChart, TheLegendNamesEachMaterialWithItsRangeAndSameCurvesOnce) {
    Read chart;
    const std::string svg = bhCurvesSvg("materials", someMaterials());
    read(svg, chart);
    std::vector<std::string> legend;
    for (const tinyxml2::XMLElement* row : withClass(chart.document, "legend"))
        legend.push_back(row->GetText());
    // The first two materials have equal points and share a row: both tags, both names, then the
    // range once.
    EXPECT_EQ(legend, (std::vector<std::string>{
                          "1, 2  FERRO FUCINATO, ACCIAIO FUSO: 0.1 to 2.5 T",
                          "6  LAMIERA A CRISTALLI ORIENTATI: 1 to 1.7 T",
                          "a  M270-35A: 0.2 to 1.7 T",
                          "7  ARIA: B = μ0·H, any B",
                      }));
    EXPECT_EQ(withClass(chart.document, "material").size(), 4u);
    // Pointers are compared: both names have to lead to the very same group.
    EXPECT_EQ(materialNamed(chart, "ACCIAIO FUSO"), materialNamed(chart, "FERRO FUCINATO"));
}

TEST(BhCurvesChart, AirIsTheLineOfItsPermeabilityAcrossTheChart) {
    Read chart;
    read(bhCurvesSvg("materials", someMaterials()), chart);
    const tinyxml2::XMLElement* air = materialNamed(chart, "ARIA");
    ASSERT_NE(air, nullptr);
    const auto line = children(*air, "polyline");
    ASSERT_EQ(line.size(), 1u);
    const auto vertices = polylinePoints(*line[0]);
    // B proportional to H is not straight on a logarithmic field axis: it climbs from 0.126 T to
    // 1.26 T in the last decade alone. Two vertices could not follow that.
    ASSERT_GE(vertices.size(), 10u);
    for (const auto& [x, y] : vertices) {
        const double h = chart.h.valueAt(x);
        EXPECT_NEAR(chart.b.valueAt(y), 1.25664e-6 * h, 2e-3) << h;
    }
    // The line runs to the right end of the field axis, where B is about 1.26 T and still below
    // the chart's top.
    EXPECT_NEAR(chart.h.valueAt(vertices.back().first), 1e6, 1e3);
}

TEST(BhCurvesChart, RsvgConvertDrawsIt) {
    EXPECT_TRUE(rsvgConvertReads(bhCurvesSvg("materials", someMaterials()), "curves"));
    // An empty list of materials still has to give a picture that can be drawn.
    EXPECT_TRUE(rsvgConvertReads(bhCurvesSvg("none", {}), "no-curves"));
}

}  // namespace
}  // namespace plots
