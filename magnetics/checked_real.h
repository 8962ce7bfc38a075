#pragma once

#include <cmath>
#include <string_view>

#include "magnetics/search_host.h"

namespace magnetics {

// Halfway between the largest Real and the next power of two: from here on the rounding
// to nearest (halves to even) gives infinity.
inline constexpr double FIRST_OVERFLOWING_REAL = 0x1.ffffffp127;

// A result worked out in double and stored as a Real, rounded to nearest. A result that
// would round beyond the range of a Real is the host's fatal failure "Overflow"; one too
// small becomes zero or the nearest value a Real can hold, which is no failure.
// `location` tells the fatal-error report where the result arose. Inline, as every
// trial of the search stores some thirty results.
inline Real storeReal(double value, SearchHost& host, std::string_view location) {
    if (std::fabs(value) >= FIRST_OVERFLOWING_REAL) host.fatalFailure("Overflow", location);
    return static_cast<Real>(value);
}

// numerator / denominator, stored as a Real as above. A zero denominator is fatal:
// "Divisione per zero" for a non-zero numerator, "Overflow" for zero by zero.
inline Real storeQuotient(double numerator, double denominator, SearchHost& host,
                          std::string_view location) {
    if (denominator == 0) {
        host.fatalFailure(numerator == 0 ? "Overflow" : "Divisione per zero", location);
    }
    return storeReal(numerator / denominator, host, location);
}

}  // namespace magnetics
