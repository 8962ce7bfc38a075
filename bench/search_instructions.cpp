// Runs each longest walk once by the program's search and once by each copy of it, with
// and without the interrupt check per trial, for an instruction count under callgrind:
//
//   valgrind --tool=callgrind --callgrind-out-file=search.out
//       build-bench/bench/search_instructions        (one command)
//   callgrind_annotate --inclusive=yes --threshold=100 search.out |
//       grep -E 'searchFlux|searchCopy|checkInterrupt|breakArrived'
#include <chrono>
#include <cstdio>

#include "benchmark_circuits.h"
#include "magnetics/flux_search.h"
#include "search_copies.h"
#include "terminal/terminal_key_source.h"
#include "testing/pseudo_terminal.h"
#include "testing/quiet_console.h"

int main() {
    testing_support::QuietConsole quiet;
    for (const bench::Walk walk : {bench::Walk::Upwards, bench::Walk::Downwards}) {
        core::Circuit checked = bench::longestWalk(walk);
        core::Circuit copyChecked = checked;
        core::Circuit copyUnchecked = checked;
        long trials = 0;
        magnetics::searchFlux(checked, quiet.console);
        bench::searchCopyWithInterruptCheck(copyChecked, quiet.console, trials);
        bench::searchCopyWithoutInterruptCheck(copyUnchecked, quiet.console, trials);
        const bool same = checked.columns[0].B == copyChecked.columns[0].B &&
                          checked.columns[0].B == copyUnchecked.columns[0].B;
        std::printf("%s: %ld trials, all three end at B = %.6g: %s\n",
                    walk == bench::Walk::Upwards ? "upwards" : "downwards", trials,
                    checked.columns[0].B, same ? "yes" : "NO");
    }
    // Once more upwards with the keys from a terminal, whose interrupt check looks there
    // for the break key (TerminalKeySource::breakArrived).
    testing_support::PseudoTerminal pty;
    if (pty.open()) {
        console::Screen screen;
        console::NoDisplay display;
        console::InterruptFlag interrupt;
        terminal::TerminalKeySource keys(pty.slave(), {});
        console::Console console{screen, keys, display, interrupt,
                                 console::Console::Options{std::chrono::milliseconds{0}}};
        core::Circuit looking = bench::longestWalk(bench::Walk::Upwards);
        magnetics::searchFlux(looking, console);
        std::printf("upwards, looking at a terminal: ends at B = %.6g\n", looking.columns[0].B);
    }
    return 0;
}
