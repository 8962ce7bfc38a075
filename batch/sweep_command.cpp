/*
 * Prepares a sweep from the typed options and the file, and draws its picture once it has run.
 * Between the two steps the caller runs the sweep with runSweep, whose summary sweepPicture takes.
 */
#include "batch/sweep_command.h"

#include <cmath>

#include "batch/characteristic_knee.h"
#include "batch/circuit_file.h"

namespace batch {

namespace {

constexpr std::string_view PROGRAM = "circuiti-magnetici";

}  // namespace

std::variant<PreparedSweep, std::string> prepareSweep(const SweepRequest& request,
                                                      std::string_view fileText) {
    const std::string program = std::string(PROGRAM) + ": sweep: ";
    // Equal when both are given or neither is; past this point exactly one is set.
    if (request.fmma.has_value() == request.flux.has_value())
        return program + "give one range, --fmma FROM:TO:STEP or --flux FROM:TO:STEP";
    const std::string option = request.fmma ? "--fmma" : "--flux";
    const std::string& text = request.fmma ? *request.fmma : *request.flux;
    // The range is checked before the file is read, so its error is the one reported when both are
    // wrong.
    const auto range = sweepRangeOf(text, request.points);
    if (const auto* why = std::get_if<std::string>(&range))
        return std::string(PROGRAM) + ": " + option + " " + text + ": " + *why;

    const FileReading reading = readCircuitFile(fileText);
    if (const auto* error = std::get_if<FileError>(&reading))
        return request.fileName + ":" + std::to_string(error->place.line) + ":" +
               std::to_string(error->place.column) + ": " + error->message;
    return PreparedSweep{magnetics::SeriesSolver(seriesCircuitOf(std::get<CircuitFile>(reading))),
                         request.fmma ? SweepQuantity::Fmma : SweepQuantity::Flux,
                         std::get<SweepRange>(range), "Characteristic of " + request.fileName};
}

// Needs a summary made with `keepPoints`; otherwise its list of points is empty.
std::string sweepPicture(const PreparedSweep& sweep, const SweepSummary& summary) {
    plots::CharacteristicData data;
    data.title = sweep.title;
    data.points = summary.points;
    const magnetics::FeasibleRange& feasible = sweep.solver.feasible();
    // An empty range is told in the title. One whose upper FMMA is not finite is left out of the
    // picture, since it has no end to draw.
    if (feasible.empty())
        data.title += ": no flux lies within every column's range";
    else if (std::isfinite(feasible.FMMAmax))
        data.feasible = plots::FmmaRange{feasible.FMMAmin, feasible.FMMAmax};
    data.knee = characteristicKnee(sweep.solver);
    return plots::characteristicSvg(data);
}

}  // namespace batch
