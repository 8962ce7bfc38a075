#pragma once

#include <string>

#include "batch/solve_report.h"

namespace batch {

// The report as an aligned table for a reader: every column with its number, material,
// L, S, B, H and H x L, then FMMA, FMMC and the flux with their units; without a
// solution, why, and what would have one.
std::string reportText(const SolveReport& report);

}  // namespace batch
