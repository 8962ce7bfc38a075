#pragma once

#include <string_view>

#include "magnetics/search_host.h"

namespace magnetics {

// A result worked out in double and stored as a Real, rounded to nearest. A result that
// would round beyond the range of a Real is the host's fatal failure "Overflow"; one too small
// becomes zero or the nearest value a Real can hold, which is no failure. `location`
// tells the fatal-error report where the result arose.
Real storeReal(double value, SearchHost& host, std::string_view location);

// numerator / denominator, stored as a Real as above. A zero denominator is fatal:
// "Divisione per zero" for a non-zero numerator, "Overflow" for zero by zero.
Real storeQuotient(double numerator, double denominator, SearchHost& host,
                   std::string_view location);

}  // namespace magnetics
