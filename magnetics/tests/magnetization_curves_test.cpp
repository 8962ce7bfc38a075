#include "magnetics/magnetization_curves.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "magnetics/material_catalogue.h"

namespace magnetics {
namespace {

// The decimal text of (k + 1) / 10 with one decimal, as the axis is defined.
std::string oneDecimal(int k) {
    return std::to_string((k + 1) / 10) + "." + std::to_string((k + 1) % 10);
}

TEST(InductionAxis, EachPointIsTheNearestRealToItsOwnDecimal) {
    for (int k = 0; k < CURVE_POINTS; ++k) {
        SCOPED_TRACE(oneDecimal(k));
        EXPECT_EQ(inductionAxis()[k], std::strtof(oneDecimal(k).c_str(), nullptr));
    }
}

TEST(InductionAxis, PointsAreNotARunningSumOfTenths) {
    // The exact values of the nearest Reals, worked out from their binary expansions.
    EXPECT_EQ(static_cast<double>(inductionAxis()[0]), 0.100000001490116119384765625);
    EXPECT_EQ(static_cast<double>(inductionAxis()[6]), 0.699999988079071044921875);
    EXPECT_EQ(static_cast<double>(inductionAxis()[9]), 1.0);
    EXPECT_EQ(static_cast<double>(inductionAxis()[11]), 1.2000000476837158203125);
    EXPECT_EQ(static_cast<double>(inductionAxis()[16]), 1.7000000476837158203125);

    Real sum = 0;
    for (int k = 0; k < 10; ++k) sum += 0.1f;
    EXPECT_NE(sum, inductionAxis()[9]);  // a running sum would miss 1.0 by one place
    EXPECT_EQ(inductionAxis()[9], materialByName("LAMIERA A CRISTALLI ORIENTATI")->minInduction);
}

TEST(MagnetizationCurves, SampledEntriesMatchTheTables) {
    struct Case {
        const MagnetizationCurve& curve;
        int point;
        Real H;
    };
    const Case cases[] = {
        {IRON_STEEL_CURVE, 0, 70},        {IRON_STEEL_CURVE, 14, 2000},
        {IRON_STEEL_CURVE, 24, 300000},   {CAST_IRON_CURVE, 0, 200},
        {CAST_IRON_CURVE, 11, 20000},     {CAST_IRON_CURVE, 12, 0},
        {PLAIN_SHEET_CURVE, 9, 470},      {PLAIN_SHEET_CURVE, 19, 30000},
        {PLAIN_SHEET_CURVE, 24, 150000},  {SILICON_SHEET_CURVE, 12, 1200},
        {SILICON_SHEET_CURVE, 19, 51000}, {SILICON_SHEET_CURVE, 20, 0},
        {ORIENTED_SHEET_CURVE, 8, 0},     {ORIENTED_SHEET_CURVE, 9, 40},
        {ORIENTED_SHEET_CURVE, 12, 88},   {ORIENTED_SHEET_CURVE, 16, 1600},
        {ORIENTED_SHEET_CURVE, 18, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.curve[c.point], c.H) << "point " << c.point;
    }
}

// Within a range the curve must rise at every point, and outside it every entry is 0:
// a slip in typing a table shows up as a break in one or the other.
TEST(MagnetizationCurves, RiseStrictlyWithinTheirRangeAndAreZeroOutside) {
    for (const Material& material : materialCatalogue()) {
        if (material.isAir()) continue;
        SCOPED_TRACE(material.name);
        const MagnetizationCurve& curve = *material.curve;
        for (int k = 0; k < CURVE_POINTS; ++k) {
            const Real B = inductionAxis()[k];
            const bool inRange = isAdmissible(material, B);
            if (!inRange) {
                EXPECT_EQ(curve[k], 0) << "point " << k;
            } else {
                EXPECT_GT(curve[k], 0) << "point " << k;
                if (k > 0 && isAdmissible(material, inductionAxis()[k - 1])) {
                    EXPECT_GT(curve[k], curve[k - 1]) << "point " << k;
                }
            }
        }
    }
}

TEST(MagnetizationCurves, ForgedIronAndCastSteelShareOneCurve) {
    const Material& forged = *materialByName("FERRO FUCINATO");
    const Material& steel = *materialByName("ACCIAIO FUSO");
    EXPECT_EQ(forged.curve, steel.curve);
    EXPECT_EQ((*steel.curve)[14], 2000);  // at 1.5 T
}

TEST(AirConstants, AreTheNearestRealsToTheirDecimals) {
    EXPECT_EQ(MU0, std::strtof("1.25664E-06", nullptr));
    EXPECT_NEAR(static_cast<double>(MU0), 1.25663996e-06, 1e-14);
    EXPECT_EQ(AIR_GAP_SECTION_FACTOR, std::strtof("1.05", nullptr));
}

}  // namespace
}  // namespace magnetics
