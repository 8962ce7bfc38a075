/*
 * Takes a sweep from its request to an exit status. The checks of the file, the request and the
 * picture each return before the first row is written; the rows are then streamed, and the summary
 * filled on the way feeds both the picture and the status.
 */
#include "app/sweep_run.h"

#include <unistd.h>

#include <string>

#include "app/command_ending.h"
#include "app/input_file.h"
#include "app/picture_file.h"
#include "tty/write_all.h"

namespace app {

int runSweep(const batch::SweepRequest& request) {
    std::string text;
    const std::string unread = readInputFile(request.fileName, text);
    if (!unread.empty()) return refuseWith("circuiti-magnetici: " + unread);
    // Only this copy carries the name meant for messages; reading and the picture check use the
    // name as given.
    batch::SweepRequest named = request;
    named.fileName = fileNameInErrors(request.fileName);
    const auto prepared = batch::prepareSweep(named, text);
    if (const auto* refusal = std::get_if<std::string>(&prepared)) return refuseWith(*refusal);
    const batch::PreparedSweep& sweep = std::get<batch::PreparedSweep>(prepared);
    const std::string pictureRefused = refusalOfPicture(request.plot, request.fileName);
    if (!pictureRefused.empty()) return refuseWith(pictureRefused);

    batch::SweepSummary summary;
    const bool written = batch::runSweep(
        sweep.solver, sweep.quantity, sweep.range, request.format,
        [](std::string_view piece) {
            return terminal::writeAllWaitingForRoom(STDOUT_FILENO, piece);
        },
        summary, request.plot.has_value());
    if (!written) return failToWriteStandardOutput();
    if (request.plot) {
        // Reached only once the rows are written, so a picture that fails leaves them on standard
        // output.
        const std::string unwritten =
            writePicture(*request.plot, batch::sweepPicture(sweep, summary));
        if (!unwritten.empty()) return failWith(unwritten);
    }
    return summary.solved > 0 ? 0 : 1;
}

}  // namespace app
