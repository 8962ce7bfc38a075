#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "batch/sweep.h"
#include "batch/sweep_range.h"
#include "magnetics/series_solver.h"

namespace batch {

// `sweep FILE` as the command line gives it: the options' texts as typed.
struct SweepRequest {
    std::string fileName;             // as errors name it
    std::optional<std::string> fmma;  // --fmma FROM:TO:STEP (or FROM:TO with --points)
    std::optional<std::string> flux;  // --flux FROM:TO:STEP
    std::optional<long long> points;  // --points N
    SweepFormat format = SweepFormat::Text;
    std::optional<std::string> plot;  // --plot OUT.svg
};

// A sweep ready to run: its circuit's solver and its points.
struct PreparedSweep {
    magnetics::SeriesSolver solver;
    SweepQuantity quantity = SweepQuantity::Fmma;
    SweepRange range;
    std::string title;  // of its picture
};

// The request's range checked and the file read, or the one line that refuses them
// (`FILE:LINE:COLUMN: what is wrong` where the file is at fault), nothing computed yet.
std::variant<PreparedSweep, std::string> prepareSweep(const SweepRequest& request,
                                                      std::string_view fileText);

// The characteristic of a sweep that has run, as an SVG picture.
std::string sweepPicture(const PreparedSweep& sweep, const SweepSummary& summary);

}  // namespace batch
