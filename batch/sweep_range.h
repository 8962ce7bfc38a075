#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace batch {

// What a sweep steps through: the applied FMMA, solving for the flux, or the flux,
// finding the FMMA it needs.
enum class SweepQuantity { Fmma, Flux };

// A sweep longer than this is refused: its output would fill a disk, not answer a question.
constexpr std::size_t MOST_SWEEP_POINTS = 1'000'000;

// The points of a sweep, from `from` up to `to`, in order.
struct SweepRange {
    double from = 0;
    double to = 0;
    std::size_t count = 1;
    double step = 0;        // from one point to the next; 0 for one point
    bool lastIsTo = false;  // points counted from FROM to TO end on TO itself

    // Point `index` (from 0): counted from `from` in whole steps, so that no running sum
    // drifts, to fifteen significant digits, and never beyond `to`.
    double valueAt(std::size_t index) const;
};

// The range of `FROM:TO:STEP`, or of `FROM:TO` with `points` points from FROM to TO
// both included. FROM and TO are positive and finite, FROM at most TO, the step positive
// and the points at most MOST_SWEEP_POINTS; otherwise what is wrong, in one line.
std::variant<SweepRange, std::string> sweepRangeOf(std::string_view text,
                                                   std::optional<long long> points);

}  // namespace batch
