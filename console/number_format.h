#pragma once

#include <string>

#include "core/real.h"

namespace console {

using core::Real;

// The free number format: sign place (blank or "-"), up to 7 significant digits with
// point or exponent as needed, one trailing blank. 1.1 -> " 1.1 ", -3 -> "-3 ".
std::string freeNumberFormat(Real value);

// The format "#.###^^^^": nine characters, sign place, point, three digits, exponent.
// 1234.5 -> "0.123E+04", -1234.5 -> "-.123E+04".
std::string scientificFormat(Real value);

}  // namespace console
