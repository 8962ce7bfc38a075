// Runs each longest walk once by the program's search and once by each copy of it with
// and without the interrupt check per trial, for an instruction count under callgrind:
//
//   valgrind --tool=callgrind --callgrind-out-file=search.out
//       build-bench/bench/search_instructions        (one command)
//   callgrind_annotate --inclusive=yes --threshold=100 search.out |
//       grep -E 'searchFlux|searchCopy|checkInterrupt|breakArrived'
#include <cstdio>

#include "app/console_search_host.h"
#include "benchmark_circuits.h"
#include "magnetics/flux_search.h"
#include "search_copies.h"
#include "terminal/raw_terminal_key_source.h"
#include "testing/model_console.h"
#include "testing/pseudo_terminal.h"

int main() {
    testing_support::QuietConsole quiet;
    app::ConsoleSearchHost host{quiet.console};
    for (const bench::Walk walk : {bench::Walk::Upwards, bench::Walk::Downwards}) {
        core::Circuit program = bench::longestWalk(walk);
        core::Circuit copyChecked = program;
        core::Circuit copyUnchecked = program;
        long trials = 0;
        magnetics::searchFlux(program, host);
        bench::searchCopyWithInterruptCheck(copyChecked, host, trials);
        bench::searchCopyWithoutInterruptCheck(copyUnchecked, host, trials);
        const core::Real B = program.columns[0].B;
        const bool same = B == copyChecked.columns[0].B && B == copyUnchecked.columns[0].B;
        std::printf("%s: %ld trials, all three end at B = %.6g: %s\n",
                    walk == bench::Walk::Upwards ? "upwards" : "downwards", trials, B,
                    same ? "yes" : "NO");
    }
    // Once more upwards with the keys from a terminal, whose interrupt check looks there
    // for the break key (RawTerminalKeySource::breakArrived).
    testing_support::PseudoTerminal pty;
    if (pty.open()) {
        testing_support::ModelConsole<terminal::RawTerminalKeySource> looking(
            pty.slave(), terminal::RawTerminalKeySource::Changes{});
        app::ConsoleSearchHost lookingHost{looking.console};
        core::Circuit circuit = bench::longestWalk(bench::Walk::Upwards);
        magnetics::searchFlux(circuit, lookingHost);
        std::printf("upwards, looking at a terminal: ends at B = %.6g\n", circuit.columns[0].B);
    }
    return 0;
}
