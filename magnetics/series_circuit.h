#pragma once

#include <vector>

#include "magnetics/curve_material.h"

namespace magnetics {

// One column of a circuit solved in double precision.
struct SeriesColumn {
    CurveMaterial material;
    double L = 0;  // m, positive
    double S = 0;  // m^2, positive
};

// The columns in circuit order, the flux the same through each.
using SeriesCircuit = std::vector<SeriesColumn>;

// What the state of a circuit at one flux is.
struct ColumnState {
    double B = 0;  // T
    double H = 0;  // A/m
};
struct CircuitState {
    double flux = 0;  // Wb
    double FMMC = 0;  // ampere-turns: the sum of H x L
    std::vector<ColumnState> columns;
};

}  // namespace magnetics
