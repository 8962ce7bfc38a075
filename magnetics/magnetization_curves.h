#pragma once

#include <array>

#include "material_catalogue.h"

namespace magnetics {

// The induction axis of every curve: point k is the Real nearest to (k + 1) / 10 T.
using InductionAxis = std::array<Real, CURVE_POINTS>;
const InductionAxis& inductionAxis();

extern const MagnetizationCurve IRON_STEEL_CURVE;
extern const MagnetizationCurve CAST_IRON_CURVE;
extern const MagnetizationCurve PLAIN_SHEET_CURVE;
extern const MagnetizationCurve SILICON_SHEET_CURVE;
extern const MagnetizationCurve ORIENTED_SHEET_CURVE;

// Magnetic constant for air columns, H/m.
constexpr Real MU0 = 1.25664E-06f;
// An air column's section is enlarged by 5 % for the fringing of the field lines.
constexpr Real AIR_GAP_SECTION_FACTOR = 1.05f;

// Puts the axis and the curves in place; called once per run, before the first circuit.
void buildCurves();

}  // namespace magnetics
