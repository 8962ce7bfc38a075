#include "magnetics/curve_material.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "magnetics/magnetization_curves.h"

namespace magnetics {

CurveMaterial curveMaterialOf(const Material& material) {
    CurveMaterial curve;
    curve.name = std::string(material.name);
    curve.menuCode = material.menuCode;
    curve.air = material.isAir();
    if (curve.air) {
        curve.minInduction = -std::numeric_limits<double>::infinity();
        curve.maxInduction = std::numeric_limits<double>::infinity();
        return curve;
    }
    // Only the points of the range: the entries outside it are no field values, and
    // within it the dialogue's bracket never weighs them.
    for (int k = 0; k < CURVE_POINTS; ++k) {
        const Real b = INDUCTION_AXIS[k];
        if (b < material.minInduction || b > material.maxInduction) continue;
        curve.B.push_back(b);
        curve.H.push_back((*material.curve)[k]);
    }
    curve.minInduction = curve.B.front();
    curve.maxInduction = curve.B.back();
    return curve;
}

const std::vector<CurveMaterial>& catalogueCurveMaterials() {
    static const std::vector<CurveMaterial> materials = [] {
        std::vector<CurveMaterial> all;
        for (const Material& material : materialCatalogue())
            all.push_back(curveMaterialOf(material));
        return all;
    }();
    return materials;
}

double fieldStrength(const CurveMaterial& material, double B) {
    if (material.air) return B / static_cast<double>(MU0);
    const std::vector<double>& points = material.B;
    auto above = std::upper_bound(points.begin(), points.end(), B);
    if (above == points.end()) above = std::prev(points.end());
    if (above == points.begin()) above = std::next(points.begin());
    const auto j = static_cast<std::size_t>(std::distance(points.begin(), above));
    // The fraction of the interval first: the product of the two spans can leave the
    // range of a double where H itself does not.
    const double B1 = points[j - 1];
    return std::lerp(material.H[j - 1], material.H[j], (B - B1) / (points[j] - B1));
}

}  // namespace magnetics
