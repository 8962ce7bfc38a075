#pragma once

#include "batch/solve_command.h"

namespace app {

// `solve`: reads the circuit file (standard input for "<stdin>"), solves it, writes the
// report to standard output or the one-line refusal to standard error. Returns the exit
// status: 0 solved, 1 no solution, 2 refused, a file that cannot be read or a report
// that cannot be written included.
int runSolve(const batch::SolveRequest& request);

}  // namespace app
