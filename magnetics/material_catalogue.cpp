#include "magnetics/material_catalogue.h"

#include "magnetics/magnetization_curves.h"

namespace magnetics {

namespace {

// Each bound is the very axis point it names, so that an induction lying on the
// bound compares equal to both.
constexpr Real AXIS_0_1 = INDUCTION_AXIS[0];
constexpr Real AXIS_1_0 = INDUCTION_AXIS[9];
constexpr Real AXIS_1_2 = INDUCTION_AXIS[11];
constexpr Real AXIS_1_7 = INDUCTION_AXIS[16];
constexpr Real AXIS_2_0 = INDUCTION_AXIS[19];
constexpr Real AXIS_2_5 = INDUCTION_AXIS[24];

constexpr MaterialCatalogue CATALOGUE{{
    {1, "FERRO FUCINATO", AXIS_0_1, AXIS_2_5, &IRON_STEEL_CURVE},
    {2, "ACCIAIO FUSO", AXIS_0_1, AXIS_2_5, &IRON_STEEL_CURVE},
    {3, "GHISA", AXIS_0_1, AXIS_1_2, &CAST_IRON_CURVE},
    {4, "LAMIERA NORMALE", AXIS_0_1, AXIS_2_5, &PLAIN_SHEET_CURVE},
    {5, "LAMIERA AL SILICIO", AXIS_0_1, AXIS_2_0, &SILICON_SHEET_CURVE},
    {6, "LAMIERA A CRISTALLI ORIENTATI", AXIS_1_0, AXIS_1_7, &ORIENTED_SHEET_CURVE},
    {7, "ARIA", 0, 0, nullptr},
}};

}  // namespace

const MaterialCatalogue& materialCatalogue() {
    return CATALOGUE;
}

const Material* materialByCode(Real code) {
    for (const Material& material : CATALOGUE) {
        if (code == static_cast<Real>(material.menuCode)) return &material;
    }
    return nullptr;
}

const Material* materialByName(std::string_view name) {
    for (const Material& material : CATALOGUE) {
        if (name == material.name) return &material;
    }
    return nullptr;
}

bool isAdmissible(const Material& material, Real induction) {
    if (material.isAir()) return true;
    // Written so that a NaN fails both comparisons and is refused.
    return material.minInduction <= induction && induction <= material.maxInduction;
}

}  // namespace magnetics
