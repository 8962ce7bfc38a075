#pragma once

#include "batch/solve_command.h"

namespace app {

// `solve`: reads the circuit file (standard input for "-"), solves it, writes the
// report to standard output or the one-line refusal to standard error. Returns the exit
// status: 0 solved, 1 no solution or a report that cannot be written, 2 refused, a file
// that cannot be read included.
int runSolve(const batch::SolveRequest& request);

}  // namespace app
