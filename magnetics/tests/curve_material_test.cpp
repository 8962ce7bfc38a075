/*
 * Checks the curve form of the catalogue's materials against the catalogue itself. The first test
 * compares names, codes, ranges and points entry by entry. The second computes H both through
 * fieldStrength in double and through interpolateField in Real, and expects the same Real. The
 * last builds materials by hand, with spans too extreme for a naive interpolation formula.
 */
#include "magnetics/curve_material.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "magnetics/circuit_evaluation.h"
#include "magnetics/magnetization_curves.h"

namespace magnetics {
namespace {

TEST(CurveMaterial, EachCatalogueMaterialKeepsThePointsOfItsRangeAndItsNameAndNumber) {
    const std::vector<CurveMaterial>& materials = catalogueCurveMaterials();
    // Fatal on a mismatch, because the loop indexes both lists by the same k.
    ASSERT_EQ(materials.size(), static_cast<std::size_t>(MATERIAL_COUNT));
    for (int k = 0; k < MATERIAL_COUNT; ++k) {
        const Material& material = materialCatalogue()[k];
        const CurveMaterial& curve = materials[k];
        SCOPED_TRACE(curve.name);
        EXPECT_EQ(curve.name, material.name);
        EXPECT_EQ(curve.menuCode, material.menuCode);
        EXPECT_EQ(curve.air, material.isAir());
        if (curve.air) {
            EXPECT_TRUE(curve.B.empty());
            // Air has no points and no range ends, so admits has to accept inductions of either
            // sign and of huge size.
            EXPECT_TRUE(curve.admits(-1e300) && curve.admits(1e300));
            continue;
        }
        ASSERT_EQ(curve.B.size(), curve.H.size());
        EXPECT_EQ(curve.minInduction, static_cast<double>(material.minInduction));
        EXPECT_EQ(curve.maxInduction, static_cast<double>(material.maxInduction));
        EXPECT_EQ(curve.B.front(), curve.minInduction);
        EXPECT_EQ(curve.B.back(), curve.maxInduction);
        for (std::size_t p = 1; p < curve.B.size(); ++p) {
            EXPECT_LT(curve.B[p - 1], curve.B[p]);
            EXPECT_LT(curve.H[p - 1], curve.H[p]) << "no entry outside the range is kept";
        }
        EXPECT_TRUE(curve.admits(curve.minInduction));
        EXPECT_TRUE(curve.admits(curve.maxInduction));
        // The range is closed: its end points are admitted, but the very next double towards 0
        // from the minimum, or towards 9 from the maximum, is not.
        EXPECT_FALSE(curve.admits(std::nextafter(curve.minInduction, 0.0)));
        EXPECT_FALSE(curve.admits(std::nextafter(curve.maxInduction, 9.0)));
    }
    EXPECT_EQ(materials[5].B.size(), 8u) << "grain-oriented sheet, 1.0 to 1.7 T";
}

// The dialogue's interpolation in single precision and this one in double give the same
// field, to the rounding of a Real, everywhere in each range: on the points, just above
// and below them, and between them.
TEST(CurveMaterial, FieldStrengthIsTheDialoguesInterpolationInDoublePrecision) {
    for (const Material& material : materialCatalogue()) {
        const CurveMaterial curve = curveMaterialOf(material);
        SCOPED_TRACE(curve.name);
        if (curve.air) {
            EXPECT_EQ(fieldStrength(curve, 1.0), 1.0 / static_cast<double>(MU0));
            continue;
        }
        for (int k = 0; k < CURVE_POINTS; ++k) {
            const Real b = INDUCTION_AXIS[k];
            if (!curve.admits(b)) continue;
            // Exact equality: on a tabulated point the interpolation may add no rounding of its
            // own.
            EXPECT_EQ(fieldStrength(curve, b), (*material.curve)[k]) << "on point " << k;
        }
        for (double B = curve.minInduction; B <= curve.maxInduction; B += 0.0037) {
            const Real b = static_cast<Real>(B);
            // Rounding B to a Real can carry it just past an end of the range, so it is tested
            // again after the cast.
            if (!curve.admits(b)) continue;
            // Stops at the first axis point strictly above b, so a b on a point takes the interval
            // that starts there; the last interval also serves the top point.
            int j = 1;
            while (j < CURVE_POINTS - 1 && !(b < INDUCTION_AXIS[j])) ++j;
            const Real dialogue = interpolateField(b, INDUCTION_AXIS[j - 1], INDUCTION_AXIS[j],
                                                   (*material.curve)[j - 1], (*material.curve)[j]);
            EXPECT_EQ(static_cast<Real>(fieldStrength(curve, b)), dialogue) << "at " << b;
        }
    }
    const CurveMaterial plain = catalogueCurveMaterials()[3];
    EXPECT_NEAR(fieldStrength(plain, 1.05), 550, 1e-3);
    EXPECT_EQ(fieldStrength(plain, plain.maxInduction), 150000) << "the top point itself";
}

// A material of the user's own may have points anywhere in the range of a double: H
// between two of them is found where the product of the two spans would overflow or
// vanish.
TEST(CurveMaterial, FieldStrengthBetweenPointsAtTheEndsOfTheDoublesRange) {
    struct Case {
        const char* what;
        std::vector<double> B;
        std::vector<double> H;
        double at;
        double expected;
    };
    // Both inductions lie midway between their points. In the first case 1e10 x 1e300 exceeds the
    // largest double, about 1.8e308; in the second 2e-200 x 2e-200 is 4e-400, which becomes 0.
    const Case cases[] = {
        {"spans whose product overflows", {1, 1e10}, {1, 1e300}, 5000000000.5, 5e299},
        {"spans whose product underflows", {1e-200, 3e-200}, {1e-200, 3e-200}, 2e-200, 2e-200},
    };
    for (const Case& c : cases) {
        CurveMaterial material;
        material.B = c.B;
        material.H = c.H;
        material.minInduction = c.B.front();
        material.maxInduction = c.B.back();
        // The tolerance scales with the expected value: a fixed one would accept 0 for 2e-200 and
        // be far below the last place of 5e299.
        EXPECT_NEAR(fieldStrength(material, c.at), c.expected, c.expected * 1e-15) << c.what;
    }
}

}  // namespace
}  // namespace magnetics
