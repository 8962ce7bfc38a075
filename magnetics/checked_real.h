#pragma once

#include <string_view>

#include "console/console.h"

namespace magnetics {

using core::Real;

// A result worked out in double and stored as a Real, rounded to nearest. A result that
// would round beyond the range of a Real ends the run with "Overflow"; one too small
// becomes zero or the nearest value a Real can hold, which is no failure. `location`
// tells the fatal-error report where the result arose.
Real storeReal(double value, console::Console& console, std::string_view location);

// numerator / denominator, stored as a Real as above. A zero denominator ends the run:
// "Divisione per zero" for a non-zero numerator, "Overflow" for zero by zero.
Real storeQuotient(double numerator, double denominator, console::Console& console,
                   std::string_view location);

}  // namespace magnetics
