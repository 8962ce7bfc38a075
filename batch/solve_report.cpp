/*
 * Gives each way the search can stop two fixed strings, a phrase for readers and a short key for
 * programs.
 */
#include "batch/solve_report.h"

namespace batch {

// The texts are string literals, so a caller may keep the pointer and must not free it.
const char* stopWords(SearchStop stop) {
    switch (stop) {
        case SearchStop::WithinTolerance:
            return "the difference FMMC - FMMA fell under FMMA / 1000";
        case SearchStop::DifferenceGrew:
            return "the difference grew; these are the values of the trial after the closest";
        case SearchStop::NoProgress:
            return "no further progress: the next trial would repeat one made before";
        case SearchStop::OutOfRange:
            return "a column's induction left its range (CIRCUITO INPOSSIBILE)";
        case SearchStop::Overflow:
            return "a result beyond the range of a single-precision number (Overflow)";
    }
    // Reached only by a value outside the enumeration. Without a default in the switch, a compiler
    // can warn when a new stop has no case.
    return "";
}

const char* stopKey(SearchStop stop) {
    switch (stop) {
        case SearchStop::WithinTolerance:
            return "tolerance";
        case SearchStop::DifferenceGrew:
            return "difference-grew";
        case SearchStop::NoProgress:
            return "no-progress";
        case SearchStop::OutOfRange:
            return "out-of-range";
        case SearchStop::Overflow:
            return "overflow";
    }
    // Empty and not null, so the result can always be read as a string.
    return "";
}

}  // namespace batch
