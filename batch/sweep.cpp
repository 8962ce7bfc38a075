/*
 * Solves the points of a range one after another and streams their rows through a single buffer,
 * emptied into the caller's `write` each time it fills. The summary is counted along the way and
 * handed to the tail, so the tail can only be written after the last point.
 */
#include "batch/sweep.h"

#include <cmath>

#include "batch/sweep_rows.h"

namespace batch {

namespace {

// The text is handed on in pieces of about this size.
constexpr std::size_t PIECE = 64 * 1024;

}  // namespace

magnetics::Solution solveSweepPoint(const magnetics::SeriesSolver& solver, SweepQuantity quantity,
                                    double value) {
    return quantity == SweepQuantity::Fmma ? solver.forFmma(value) : solver.atFlux(value);
}

bool runSweep(const magnetics::SeriesSolver& solver, SweepQuantity quantity,
              const SweepRange& range, SweepFormat format,
              const std::function<bool(std::string_view)>& write, SweepSummary& summary,
              bool keepPoints) {
    const std::size_t columns = solver.circuit().size();
    std::string out;
    // The size is tested after a row is added, so the buffer runs a little past PIECE; the spare
    // room is meant to avoid a reallocation then.
    out.reserve(PIECE + 4096);
    appendSweepHead(out, format, quantity, solver.circuit());
    if (keepPoints) summary.points.reserve(range.count);
    for (std::size_t index = 0; index < range.count; ++index) {
        const double value = range.valueAt(index);
        const magnetics::Solution solution = solveSweepPoint(solver, quantity, value);
        const bool solved = solution.status == magnetics::SolutionStatus::Solved;
        // The counts are added to what the summary holds, so the caller should pass a fresh one.
        ++summary.total;
        if (solved) ++summary.solved;
        if (keepPoints) {
            plots::CharacteristicPoint point;
            // The swept quantity is known even where there is no solution; the other becomes NAN,
            // so the point keeps its place without a false value.
            point.fmma = quantity == SweepQuantity::Fmma ? value
                         : solved                        ? solution.state.FMMC
                                                         : NAN;
            point.flux = quantity == SweepQuantity::Flux ? value
                         : solved                        ? solution.state.flux
                                                         : NAN;
            summary.points.push_back(point);
        }
        appendSweepRow(out, format, quantity, index, value, solution, columns);
        if (out.size() >= PIECE) {
            if (!write(out)) return false;
            // Reuses the buffer, so `write` must be done with its view when it returns.
            out.clear();
        }
    }
    appendSweepTail(out, format, solver, summary);
    return write(out);
}

}  // namespace batch
