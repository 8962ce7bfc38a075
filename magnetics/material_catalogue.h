#pragma once

#include <array>
#include <string_view>

#include "core/real.h"

namespace magnetics {

using core::Real;

constexpr int CURVE_POINTS = 25;

// Field strength H in A/m at each point of the induction axis.
using MagnetizationCurve = std::array<Real, CURVE_POINTS>;

struct Material {
    int menuCode;           // 1-7, the number typed in the material menu
    std::string_view name;  // the material's identity, compared exactly
    Real minInduction;      // T, bounds included; unused for air
    Real maxInduction;
    const MagnetizationCurve* curve;  // none for air

    bool isAir() const { return curve == nullptr; }
};

constexpr int MATERIAL_COUNT = 7;
using MaterialCatalogue = std::array<Material, MATERIAL_COUNT>;

// The seven materials in menu order, air last.
const MaterialCatalogue& materialCatalogue();

// The material whose menu code equals `code` exactly, or nullptr.
const Material* materialByCode(Real code);
// The material whose name equals `name` exactly (case and blanks count), or nullptr.
const Material* materialByName(std::string_view name);
// Within the material's range, bounds included; a NaN never is. Air admits everything.
bool isAdmissible(const Material& material, Real induction);

}  // namespace magnetics
