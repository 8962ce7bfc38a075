#pragma once

#include <array>

#include "magnetics/material_catalogue.h"

namespace magnetics {

// The induction axis of every curve: point k is the Real nearest to (k + 1) / 10 T, each
// written as its own decimal so that no rounding of a running sum creeps in.
using InductionAxis = std::array<Real, CURVE_POINTS>;
inline constexpr InductionAxis INDUCTION_AXIS{
    0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.1f, 1.2f, 1.3f,
    1.4f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f, 2.0f, 2.1f, 2.2f, 2.3f, 2.4f, 2.5f,
};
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

}  // namespace magnetics
