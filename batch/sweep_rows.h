#pragma once

#include <string>

#include "batch/sweep.h"

namespace batch {

// The pieces of a sweep's output, appended to `out`: what the sweep writes, and what a
// program that only formats the same rows writes (the floor of the sweep's time).
//
// Text: an aligned table, the names over their units, seven significant digits.
// CSV: one header row (the units in the names), then one row a point; a point without a
// solution has its unknown cells empty and says why in the last one.
// JSON: one object, the points in "points", the feasible range at the end.

void appendSweepHead(std::string& out, SweepFormat format, SweepQuantity quantity,
                     const magnetics::SeriesCircuit& circuit);
// Point `index` (from 0) at `value` of the swept quantity, and its solution.
void appendSweepRow(std::string& out, SweepFormat format, SweepQuantity quantity, std::size_t index,
                    double value, const magnetics::Solution& solution, std::size_t columns);
void appendSweepTail(std::string& out, SweepFormat format, const magnetics::SeriesSolver& solver,
                     const SweepSummary& summary);

// The shortest decimal that reads back to the same double, without an exponent from
// 1e-5 to 1e16.
void appendShortest(std::string& out, double value);

}  // namespace batch
