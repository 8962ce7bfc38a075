#pragma once

#include "batch/sweep_command.h"

namespace app {

// `sweep`: reads the circuit file, checks that the picture (if asked) can be written,
// then solves every point, writing the rows to standard output as they come, and the
// picture whole at the end. Returns the exit status: 0 when at least one point has a
// solution, 1 when none has, 2 refused (one line on standard error), a file that cannot
// be read or written included.
int runSweep(const batch::SweepRequest& request);

}  // namespace app
