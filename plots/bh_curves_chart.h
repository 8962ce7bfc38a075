#pragma once

#include <string>
#include <vector>

namespace plots {

// One material as the chart draws it.
struct MaterialCurve {
    std::string tag;          // its menu number, or a mark of its own for a file's material
    std::string name;         // as the catalogue or the file spells it
    std::vector<double> B;    // T, rising; the admissible range is from the first to the last
    std::vector<double> H;    // A/m at each B, positive
    double permeability = 0;  // without points: B = permeability · H at every field (air)
};

// Every material's B-H curve on one standalone SVG chart: H on a logarithmic axis, B on a
// linear one, each curve over its admissible range with its ends marked and its tag at
// its top, and a legend of tags, names and ranges. Materials with the same points share
// one curve and one legend entry.
std::string bhCurvesSvg(const std::string& title, const std::vector<MaterialCurve>& materials);

}  // namespace plots
