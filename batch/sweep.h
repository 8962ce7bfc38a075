#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/sweep_range.h"
#include "magnetics/series_solver.h"
#include "plots/characteristic_chart.h"

namespace batch {

enum class SweepFormat { Text, Csv, Json };

// What a sweep leaves besides its rows: how many points had a solution, and the points
// for its picture.
struct SweepSummary {
    std::size_t total = 0;
    std::size_t solved = 0;
    std::vector<plots::CharacteristicPoint> points;
};

// The solution at one point of a sweep: the flux for an FMMA, or the FMMA for a flux.
magnetics::Solution solveSweepPoint(const magnetics::SeriesSolver& solver, SweepQuantity quantity,
                                    double value);

// Solves every point of the range in order and writes its rows in the format, handing
// the text to `write` in pieces of some tens of kilobytes as it goes, so that a long
// sweep needs no room for all of them. `write` gives false when the output is gone, and
// the sweep then stops. The summary keeps the points when `keepPoints` (for a picture).
// False when the output was gone.
bool runSweep(const magnetics::SeriesSolver& solver, SweepQuantity quantity,
              const SweepRange& range, SweepFormat format,
              const std::function<bool(std::string_view)>& write, SweepSummary& summary,
              bool keepPoints);

}  // namespace batch
