#pragma once

#include "app/run_options.h"
#include "core/circuit.h"
#include "tty/codeset.h"

namespace app {

// The dialogue on the program's standard streams, run as planRun (run_plan.h) decides
// from what they are, the terminal's description and its echo. The terminal is given
// back as it was at every ending. Characters outside ASCII are drawn, written and read
// in `codeset`. Returns the exit status: 1, after one line on standard error that names
// the question left unanswered, when answers from a pipe or a file end before the
// session's end; else 0. With a record file (`options`), every line sent goes there in
// `codeset`; a file that cannot be opened is refused before anything else, with one line
// on standard error and status 2, and one that could not be written in full is said on
// standard error at the end, with status 1.
int runOnStandardStreams(core::Circuit& circuit, terminal::Codeset codeset,
                         const RunOptions& options = {});

}  // namespace app
