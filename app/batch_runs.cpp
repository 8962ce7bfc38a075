/*
 * Runs the sweep and materials commands from reading the input to the exit status. Both read the
 * text, let the batch code turn it into a result or a refusal line, check the picture's path,
 * write the rows to standard output and draw the picture last. A step that fails ends the run with
 * one line on standard error, so later steps can rely on the earlier ones.
 */
#include "app/batch_runs.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "app/input_file.h"
#include "app/whole_file.h"
#include "terminal/write_all.h"

namespace app {

namespace {

constexpr int REFUSED = 2;
constexpr std::string_view PROGRAM = "circuiti-magnetici: ";

int refuse(const std::string& line) {
    terminal::writeAllWaitingForRoom(STDERR_FILENO, line + "\n");
    return REFUSED;
}

int cannotWriteStandardOutput() {
    return refuse(std::string(PROGRAM) +
                  "cannot write to standard output: " + std::strerror(errno));
}

// The picture's path refused before anything is computed, or empty.
std::string refusalOfPicture(const std::optional<std::string>& path) {
    // No picture asked for and a path that can be written both give an empty string, so callers
    // need only test for empty.
    if (!path) return "";
    const std::string why = whyNotWritable(*path);
    return why.empty() ? "" : std::string(PROGRAM) + "cannot write " + *path + ": " + why;
}

int writePicture(const std::string& path, const std::string& svg) {
    const std::string why = writeWholeFile(path, svg);
    if (why.empty()) return 0;
    return refuse(std::string(PROGRAM) + "cannot write " + path + ": " + why);
}

}  // namespace

int runSweepCommand(const batch::SweepRequest& request) {
    std::string text;
    const std::string unread = readInputFile(request.fileName, text);
    if (!unread.empty()) return refuse(std::string(PROGRAM) + unread);
    auto prepared = batch::prepareSweep(request, text);
    // The refusal goes out as it stands, while the reader's message above needs PROGRAM put before
    // it.
    if (const auto* refusal = std::get_if<std::string>(&prepared)) return refuse(*refusal);
    // This refers into `prepared`, which must stay alive and unchanged until the picture is drawn.
    const batch::PreparedSweep& sweep = std::get<batch::PreparedSweep>(prepared);
    // Checked before the first row goes out, so a refused path leaves standard output empty.
    const std::string pictureRefused = refusalOfPicture(request.plot);
    if (!pictureRefused.empty()) return refuse(pictureRefused);

    batch::SweepSummary summary;
    const bool written = batch::runSweep(
        sweep.solver, sweep.quantity, sweep.range, request.format,
        [](std::string_view piece) {
            return terminal::writeAllWaitingForRoom(STDOUT_FILENO, piece);
        },
        summary, request.plot.has_value());
    if (!written) return cannotWriteStandardOutput();
    if (request.plot) {
        const int status = writePicture(*request.plot, batch::sweepPicture(sweep, summary));
        if (status != 0) return status;
    }
    // One solved point is enough: 1 of 20 gives 0, and 0 of 20 gives 1.
    return summary.solved > 0 ? 0 : 1;
}

int runMaterialsCommand(const batch::MaterialsRequest& request) {
    std::string text;
    if (request.fileName) {
        const std::string unread = readInputFile(*request.fileName, text);
        if (!unread.empty()) return refuse(std::string(PROGRAM) + unread);
    }
    const auto materials = batch::materialsOf(request, text);
    if (const auto* refusal = std::get_if<std::string>(&materials)) return refuse(*refusal);
    const auto& listed = std::get<std::vector<magnetics::CurveMaterial>>(materials);
    const std::string pictureRefused = refusalOfPicture(request.plot);
    if (!pictureRefused.empty()) return refuse(pictureRefused);
    // The listing precedes the picture, so it has already gone out if the picture then fails.
    if (!terminal::writeAllWaitingForRoom(STDOUT_FILENO,
                                          batch::materialListing(listed, request.format)))
        return cannotWriteStandardOutput();
    if (request.plot) return writePicture(*request.plot, batch::materialsPicture(listed));
    return 0;
}

}  // namespace app
