#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace batch {

enum class OutputFormat { Text, Json };

// `solve FILE` as the command line gives it: the options' texts as typed.
struct SolveRequest {
    std::string fileName;                  // as errors name it
    std::optional<std::string> fmma;       // --fmma X, in place of the file's
    std::optional<std::string> flux;       // --flux X
    std::optional<std::string> induction;  // --induction N:B
    std::optional<std::string> start;      // --start N:B
    OutputFormat format = OutputFormat::Text;
};

// What a command writes and its exit status: 0 solved, 1 no solution (the report says
// why and what would have one), 2 a request or a file refused (one line on `err`,
// nothing on `out`).
struct CommandOutcome {
    int status = 0;
    std::string out;
    std::string err;
};

// Solves the circuit of `fileText` as the request asks.
CommandOutcome solveCommand(const SolveRequest& request, std::string_view fileText);

}  // namespace batch
