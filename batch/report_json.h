#pragma once

#include <string>

#include "batch/solve_report.h"

namespace batch {

// The report as one JSON object, on one line: FMMA, FMMC, flux, columns (material, L, S,
// B, H), method, for a search trials and stop, and without a solution the FMMA and flux
// ranges that have one. Numbers in the shortest form that reads back to the same double.
std::string reportJson(const SolveReport& report);

}  // namespace batch
