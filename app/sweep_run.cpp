#include "app/sweep_run.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "app/input_file.h"
#include "app/picture_file.h"
#include "tty/write_all.h"

namespace app {

namespace {

constexpr int REFUSED = 2;

int refuse(const std::string& line) {
    terminal::writeAllWaitingForRoom(STDERR_FILENO, line + "\n");
    return REFUSED;
}

}  // namespace

int runSweep(const batch::SweepRequest& request) {
    std::string text;
    const std::string unread = readInputFile(request.fileName, text);
    if (!unread.empty()) return refuse("circuiti-magnetici: " + unread);
    const auto prepared = batch::prepareSweep(request, text);
    if (const auto* refusal = std::get_if<std::string>(&prepared)) return refuse(*refusal);
    const batch::PreparedSweep& sweep = std::get<batch::PreparedSweep>(prepared);
    const std::string pictureRefused = refusalOfPicture(request.plot, request.fileName);
    if (!pictureRefused.empty()) return refuse(pictureRefused);

    batch::SweepSummary summary;
    const bool written = batch::runSweep(
        sweep.solver, sweep.quantity, sweep.range, request.format,
        [](std::string_view piece) {
            return terminal::writeAllWaitingForRoom(STDOUT_FILENO, piece);
        },
        summary, request.plot.has_value());
    if (!written)
        return refuse(std::string("circuiti-magnetici: cannot write to standard output: ") +
                      std::strerror(errno));
    if (request.plot) {
        const std::string unwritten =
            writePicture(*request.plot, batch::sweepPicture(sweep, summary));
        if (!unwritten.empty()) return refuse(unwritten);
    }
    return summary.solved > 0 ? 0 : 1;
}

}  // namespace app
