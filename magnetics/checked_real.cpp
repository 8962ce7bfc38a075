#include "magnetics/checked_real.h"

#include <cmath>

namespace magnetics {

namespace {

// Halfway between the largest Real and the next power of two: from here on the rounding
// to nearest (halves to even) gives infinity.
constexpr double FIRST_OVERFLOWING = 0x1.ffffffp127;

}  // namespace

Real storeReal(double value, SearchHost& host, std::string_view location) {
    if (std::fabs(value) >= FIRST_OVERFLOWING) host.fatalFailure("Overflow", location);
    return static_cast<Real>(value);
}

Real storeQuotient(double numerator, double denominator, SearchHost& host,
                   std::string_view location) {
    if (denominator == 0) {
        host.fatalFailure(numerator == 0 ? "Overflow" : "Divisione per zero", location);
    }
    return storeReal(numerator / denominator, host, location);
}

}  // namespace magnetics
