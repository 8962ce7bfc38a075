// Runs each longest walk of the search once with the interrupt check per trial and once
// without, for an instruction count under callgrind:
//
//   valgrind --tool=callgrind --callgrind-out-file=search.out build-bench/bench/search_instructions
//   callgrind_annotate --inclusive=yes search.out | grep -E
//   'searchFlux|searchWithout|checkInterrupt'
#include <cstdio>

#include "benchmark_circuits.h"
#include "magnetics/flux_search.h"
#include "quiet_console.h"
#include "search_without_interrupt_check.h"

int main() {
    bench::QuietConsole quiet;
    for (const bench::Walk walk : {bench::Walk::Upwards, bench::Walk::Downwards}) {
        app::Circuit checked = bench::longestWalk(walk);
        app::Circuit unchecked = checked;
        long trials = 0;
        magnetics::searchFlux(checked, quiet.console);
        bench::searchWithoutInterruptCheck(unchecked, quiet.console, trials);
        std::printf("%s: %ld trials, both end at B = %.6g: %s\n",
                    walk == bench::Walk::Upwards ? "upwards" : "downwards", trials,
                    checked.columns[0].B,
                    checked.columns[0].B == unchecked.columns[0].B ? "yes" : "NO");
    }
    return 0;
}
