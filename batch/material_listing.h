#pragma once

#include <string>
#include <vector>

#include "magnetics/curve_material.h"
#include "plots/bh_curves_chart.h"

namespace batch {

enum class ListingFormat { Text, Csv, Json };

// The materials: the catalogue's in menu order, then a file's own.
std::vector<magnetics::CurveMaterial> listedMaterials(
    const std::vector<magnetics::CurveMaterial>& fileMaterials);

// Each material with its menu number (none for a file's), name, admissible induction and
// its whole table of H against B (air: H = B / MU0). The catalogue's numbers are the
// single-precision values the dialogue uses, each written as the shortest decimal that
// reads back to it (0.1, not 0.10000000149011612).
// Text: a block each. CSV: one row a point, the material's number, name and range
// repeated (air one row, its B and H empty). JSON: an array of objects.
std::string materialListing(const std::vector<magnetics::CurveMaterial>& materials,
                            ListingFormat format);

// The materials as the chart of B-H curves draws them: a file's own tagged a, b, c…
std::vector<plots::MaterialCurve> materialCurves(
    const std::vector<magnetics::CurveMaterial>& materials);

}  // namespace batch
