/*
 * Pins down a fixed table of seven materials, the two lookups into it, by menu code and by name,
 * and the range of induction each entry admits. Both lookups return a pointer, null where nothing
 * matches. The bounds are probed down to the neighbouring Real, then compared with the axis the
 * curves are tabulated on. Comparisons are exact, with no tolerance, so a bound that is off by one
 * binary place fails.
 */
#include "magnetics/material_catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "magnetics/magnetization_curves.h"

namespace magnetics {
namespace {

constexpr Real NOT_A_NUMBER = std::numeric_limits<Real>::quiet_NaN();

// The next Real towards -1, so the argument must be greater than -1; below(7) is about 6.9999995.
Real below(Real value) {
    return std::nextafter(value, -1.0f);
}
// The next Real towards 10, so the argument must be less than 10; above(1) is about 1.0000001.
Real above(Real value) {
    return std::nextafter(value, 10.0f);
}

TEST(MaterialCatalogue, HoldsTheSevenMaterialsInMenuOrderAirLast) {
    const char* const names[] = {"FERRO FUCINATO",
                                 "ACCIAIO FUSO",
                                 "GHISA",
                                 "LAMIERA NORMALE",
                                 "LAMIERA AL SILICIO",
                                 "LAMIERA A CRISTALLI ORIENTATI",
                                 "ARIA"};
    const MaterialCatalogue& catalogue = materialCatalogue();
    // The random circuit tests draw an iron or steel by index 0 to 5, which holds only while air
    // stays last, at index 6.
    for (int k = 0; k < MATERIAL_COUNT; ++k) {
        SCOPED_TRACE(names[k]);
        EXPECT_EQ(catalogue[k].menuCode, k + 1);
        EXPECT_EQ(catalogue[k].name, names[k]);
        EXPECT_EQ(catalogue[k].isAir(), k == MATERIAL_COUNT - 1);
    }
}

TEST(MaterialCatalogue, MenuCodeMustEqualOneToSevenExactly) {
    struct Case {
        Real code;
        const char* name;  // nullptr: no material
    };
    // Codes are Reals, so a fraction can reach the lookup: 2.5 must not be cut to 2, nor the
    // neighbours of 1 and 7 rounded to them. NaN equals nothing, itself included.
    const Case cases[] = {
        {1, "FERRO FUCINATO"},
        {2, "ACCIAIO FUSO"},
        {2.0f, "ACCIAIO FUSO"},
        {3, "GHISA"},
        {4, "LAMIERA NORMALE"},
        {5, "LAMIERA AL SILICIO"},
        {6, "LAMIERA A CRISTALLI ORIENTATI"},
        {7, "ARIA"},
        {2.5f, nullptr},
        {0, nullptr},
        {8, nullptr},
        {-1, nullptr},
        {-0.0f, nullptr},
        {above(1), nullptr},
        {below(7), nullptr},
        {NOT_A_NUMBER, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const Material* material = materialByCode(c.code);
        if (c.name == nullptr) {
            EXPECT_EQ(material, nullptr);
        } else {
            // Ends the test here on a null, before the next line reads through it.
            ASSERT_NE(material, nullptr);
            EXPECT_EQ(material->name, c.name);
        }
    }
}

TEST(MaterialCatalogue, NameMustMatchExactlyWithCaseAndBlanks) {
    for (const Material& material : materialCatalogue()) {
        // Compares addresses, not text: the lookup must return the catalogue's own entry, and two
        // entries sharing a name would fail for one of them.
        EXPECT_EQ(materialByName(material.name), &material) << material.name;
    }
    for (const char* text : {"GHISA ", " GHISA", "ghisa", "Ghisa", "LAMIERA  NORMALE",
                             "LAMIERA NORMAL", "", "ARIA\n"}) {
        EXPECT_EQ(materialByName(text), nullptr) << '"' << text << '"';
    }
}

TEST(MaterialCatalogue, AdmissibleRangesIncludeTheirBoundsAndNothingBeyond) {
    struct Case {
        const char* material;
        Real B;
        bool admissible;
    };
    // GHISA at 1.21 lies between the axis points 1.2 and 1.3, so its range must stop at the bound
    // itself, not at the next point. NaN is refused for iron yet accepted for air, so air cannot
    // be decided by the same comparison with bounds.
    const Case cases[] = {
        {"FERRO FUCINATO", 0.1f, true},
        {"FERRO FUCINATO", 2.5f, true},
        {"FERRO FUCINATO", below(0.1f), false},
        {"FERRO FUCINATO", above(2.5f), false},
        {"ACCIAIO FUSO", 0.1f, true},
        {"ACCIAIO FUSO", above(2.5f), false},
        {"GHISA", 0.1f, true},
        {"GHISA", 1.2f, true},
        {"GHISA", 1.21f, false},
        {"GHISA", 1.3f, false},
        {"GHISA", 0.09f, false},
        {"GHISA", above(1.2f), false},
        {"LAMIERA NORMALE", 2.5f, true},
        {"LAMIERA NORMALE", below(0.1f), false},
        {"LAMIERA AL SILICIO", 2.0f, true},
        {"LAMIERA AL SILICIO", 2.1f, false},
        {"LAMIERA AL SILICIO", above(2.0f), false},
        {"LAMIERA A CRISTALLI ORIENTATI", 1.0f, true},
        {"LAMIERA A CRISTALLI ORIENTATI", 1.7f, true},
        {"LAMIERA A CRISTALLI ORIENTATI", 0.9f, false},
        {"LAMIERA A CRISTALLI ORIENTATI", 1.8f, false},
        {"LAMIERA A CRISTALLI ORIENTATI", 0.5f, false},
        {"LAMIERA A CRISTALLI ORIENTATI", below(1.0f), false},
        {"LAMIERA A CRISTALLI ORIENTATI", above(1.7f), false},
        {"FERRO FUCINATO", 0, false},
        {"FERRO FUCINATO", -1.0f, false},
        {"FERRO FUCINATO", NOT_A_NUMBER, false},
        {"LAMIERA A CRISTALLI ORIENTATI", NOT_A_NUMBER, false},
        {"ARIA", 0, true},
        {"ARIA", -5, true},
        {"ARIA", 1e30f, true},
        {"ARIA", NOT_A_NUMBER, true},
    };
    for (const Case& c : cases) {
        // to_string prints six decimals, so 0.1 and the Real just below it both show as 0.100000;
        // the expected result tells such cases apart.
        SCOPED_TRACE(std::string(c.material) + " at " + std::to_string(c.B));
        const Material* material = materialByName(c.material);
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(isAdmissible(*material, c.B), c.admissible);
    }
}

// An induction written like a bound must compare equal to the bound and to the axis
// point alike, or an entry of exactly 1.0 T would fall outside a range that starts there.
TEST(MaterialCatalogue, BoundsAreTheSameRealsAsTheirAxisPoints) {
    struct Case {
        const char* material;
        int minPoint;
        int maxPoint;
    };
    // Point k stands for (k + 1) / 10 T, so points 9 and 16 are 1.0 T and 1.7 T.
    const Case cases[] = {
        {"FERRO FUCINATO", 0, 24},
        {"ACCIAIO FUSO", 0, 24},
        {"GHISA", 0, 11},
        {"LAMIERA NORMALE", 0, 24},
        {"LAMIERA AL SILICIO", 0, 19},
        {"LAMIERA A CRISTALLI ORIENTATI", 9, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        const Material& material = *materialByName(c.material);
        EXPECT_EQ(material.minInduction, inductionAxis()[c.minPoint]);
        EXPECT_EQ(material.maxInduction, inductionAxis()[c.maxPoint]);
        // Goes through decimal text to get the Real that a typed entry would give: point 11 makes
        // 1.2, then "1.200000", then the nearest Real.
        EXPECT_EQ(material.minInduction, std::stof(std::to_string((c.minPoint + 1) / 10.0)));
        EXPECT_EQ(material.maxInduction, std::stof(std::to_string((c.maxPoint + 1) / 10.0)));
    }
}

}  // namespace
}  // namespace magnetics
