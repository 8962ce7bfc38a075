#pragma once

#include <string>

#include "app/main_flow.h"
#include "console/console.h"
#include "core/circuit.h"

namespace app {

// Which way the run ended, as the program took it.
struct RunOutcome {
    enum class Ending { Quit, Interrupt, FatalError, EndOfInput, InternalError };
    Ending ending;
    // What a fatal error said ("Overflow" …), or the internal error's report; else empty.
    std::string message;
    // The question an input ended before, when it ended short of the session's end.
    std::string unansweredQuestion;
};

// For a run with its answers from a pipe or a file: the one line for standard error when
// the input ended before the session's end, naming the question left unanswered; empty
// when the run came to one of its ends.
std::string shortfallReport(const RunOutcome& outcome);

// Runs the dialogue until it ends in any of its ways, and shows the last screen. An
// unforeseen failure ends the run too, with a one-line report on the screen.
RunOutcome runToTheEnd(core::Circuit& circuit, console::Console& console,
                       FlowStart start = FlowStart::OpeningScreen);

}  // namespace app
