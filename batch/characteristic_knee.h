#pragma once

#include <optional>

#include "magnetics/series_solver.h"
#include "plots/characteristic_chart.h"

namespace batch {

// The knee of a circuit's characteristic, by the rule long used for magnetising curves:
// the lowest flux from which 10 % more flux needs 50 % more FMMA, that is where the iron
// has saturated so far that the ampere-turns grow five times as fast as the flux. None
// for a circuit of air alone or without a solution, or whose range of flux ends before it.
std::optional<plots::Knee> characteristicKnee(const magnetics::SeriesSolver& solver);

}  // namespace batch
