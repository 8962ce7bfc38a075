// Runs each longest walk once by the program's search and once by each copy of it, with
// and without the interrupt check per trial, for an instruction count under callgrind:
//
//   valgrind --tool=callgrind --callgrind-out-file=search.out
//       build-bench/bench/search_instructions        (one command)
//   callgrind_annotate --inclusive=yes --threshold=100 search.out |
//       grep -E 'searchFlux|searchCopy|checkInterrupt'
#include <cstdio>

#include "app/console_search_host.h"
#include "benchmark_circuits.h"
#include "magnetics/flux_search.h"
#include "search_copies.h"
#include "testing/model_console.h"

int main() {
    testing_support::QuietConsole quiet;
    app::ConsoleSearchHost host{quiet.console};
    for (const bench::Walk walk : {bench::Walk::Upwards, bench::Walk::Downwards}) {
        core::Circuit checked = bench::longestWalk(walk);
        core::Circuit copyChecked = checked;
        core::Circuit copyUnchecked = checked;
        long trials = 0;
        magnetics::searchFlux(checked, host);
        bench::searchCopyWithInterruptCheck(copyChecked, host, trials);
        bench::searchCopyWithoutInterruptCheck(copyUnchecked, host, trials);
        const bool same = checked.columns[0].B == copyChecked.columns[0].B &&
                          checked.columns[0].B == copyUnchecked.columns[0].B;
        std::printf("%s: %ld trials, all three end at B = %.6g: %s\n",
                    walk == bench::Walk::Upwards ? "upwards" : "downwards", trials,
                    checked.columns[0].B, same ? "yes" : "NO");
    }
    return 0;
}
