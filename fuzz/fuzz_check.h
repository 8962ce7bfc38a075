#pragma once

#include <cstdio>
#include <cstdlib>

// A broken invariant: says which, then aborts, which libFuzzer reports as a crash with the
// input that caused it.
#define FUZZ_REQUIRE(condition, what)                                                        \
    do {                                                                                     \
        if (!(condition)) {                                                                  \
            std::fprintf(stderr, "%s:%d: broken invariant: %s\n", __FILE__, __LINE__, what); \
            std::abort();                                                                    \
        }                                                                                    \
    } while (false)

// The oracle's own work: left out of the coverage that steers the fuzzer (its comparisons
// would otherwise be traced like the program's, and cost more than the program itself),
// kept out of line, so that it is not inlined into code that is traced, and with the
// small functions it calls (a screen's cell, comparing cells) inlined into it, so that
// their copies, which are traced, are not called.
#define FUZZ_ORACLE __attribute__((noinline, flatten, no_sanitize("coverage")))
// The same for a small helper of the oracle's, which may be inlined into its callers.
#define FUZZ_ORACLE_HELPER __attribute__((no_sanitize("coverage")))
