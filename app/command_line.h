#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/run_options.h"
#include "batch/materials_command.h"
#include "batch/solve_command.h"
#include "batch/sweep_command.h"

namespace app {

// What the command line asks for. Without arguments the program runs its dialogue, and
// with `--record FILE` (or `--record=FILE`) it records the dialogue in FILE;
// `--help` and `--version` print and end with status 0 (1 when they cannot be written);
// `solve FILE ...` solves a circuit file, `sweep FILE ...` a range of its FMMA or flux,
// `materials` lists the materials; anything else, or more than one of these, is refused
// with one line on standard error and status 2.
struct CommandLineAnswer {
    enum class Action { Run, Print, Refuse, Solve, Sweep, Materials };
    Action action = Action::Run;
    std::string text;  // what goes out: the usage, the version, or the one-line error
    int status = 0;
    RunOptions run;                                    // for Action::Run
    std::optional<batch::SolveRequest> solve;          // for Solve
    std::optional<batch::SweepRequest> sweep;          // for Sweep
    std::optional<batch::MaterialsRequest> materials;  // for Materials
};

// `--version` prints the program's name and `version`, then the `copyright` line.
CommandLineAnswer answerCommandLine(std::span<const std::string_view> arguments,
                                    std::string_view version, std::string_view copyright);

}  // namespace app
