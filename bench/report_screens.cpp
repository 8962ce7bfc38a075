/*
 * Replays a recorded ten-column session's keys through the entry dialogues, searches the flux of
 * the circuit they fill in, and keeps the console's screen before and after the report. The
 * dialogues share one circuit and one stream of keys, so they must run in the order in which the
 * recording answers them.
 */
#include "report_screens.h"

#include <string_view>

#include "app/console_search_host.h"
#include "core/circuit.h"
#include "dialogues/circuit_entry.h"
#include "dialogues/report.h"
#include "dialogues/starting_point.h"
#include "magnetics/flux_search.h"
#include "testing/model_console.h"
#include "testing/recorded_sessions.h"

namespace bench {

using testing_support::TEN_COLUMN_SESSION;

ReportScreens solvedTenColumnCircuit() {
    // The session's keys after the opening screen and before the closing answer.
    std::string_view keys = TEN_COLUMN_SESSION;
    keys.remove_prefix(1);
    keys.remove_suffix(2);
    testing_support::QuietConsole quiet(keys);
    core::Circuit circuit;
    dialogues::enterColumnCount(circuit, quiet.console);
    dialogues::enterColumns(circuit, quiet.console);
    dialogues::enterFmma(circuit, quiet.console);
    dialogues::enterStartingPoint(circuit, quiet.console);
    app::ConsoleSearchHost host{quiet.console};
    magnetics::searchFlux(circuit, host);
    ReportScreens screens;
    // Must be copied before printReport, which draws on this same screen.
    screens.beforeReport = quiet.screen;
    dialogues::printReport(circuit, quiet.console);
    screens.report = quiet.screen;
    return screens;
}

}  // namespace bench
