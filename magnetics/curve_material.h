#pragma once

#include <optional>
#include <string>
#include <vector>

#include "magnetics/material_catalogue.h"

namespace magnetics {

// A material as the exact solver sees it, in double precision: its B-H points, between
// which H is interpolated linearly, and the range of induction it admits, which is the
// span of its points. A catalogue material keeps the points of its admissible range; a
// material described by the user is the same kind of value.
struct CurveMaterial {
    std::string name;
    std::optional<int> menuCode;  // none for a material outside the catalogue
    bool air = false;             // H = B / MU0, every induction admitted
    std::vector<double> B;        // T, rising strictly; empty for air
    std::vector<double> H;        // A/m at each point of B
    double minInduction = 0;      // T, both bounds included; for air none
    double maxInduction = 0;

    bool admits(double induction) const {
        return air || (minInduction <= induction && induction <= maxInduction);
    }
};

// The catalogue material as a curve of its own: the axis points of its range and its
// curve's entries there, each the same number the dialogue uses.
CurveMaterial curveMaterialOf(const Material& material);

// The seven materials of the catalogue, in menu order.
const std::vector<CurveMaterial>& catalogueCurveMaterials();

// H at B, as the dialogue's evaluation finds it: the first point strictly above B and
// the one before bound the interval (the last interval for B on the top point), and H is
// interpolated linearly there. B must lie within the material's range.
double fieldStrength(const CurveMaterial& material, double B);

}  // namespace magnetics
