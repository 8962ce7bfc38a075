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
