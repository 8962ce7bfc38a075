#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/real.h"

namespace console {

using core::Real;

// The free number format: sign place (blank or "-"), up to 7 significant digits with
// point or exponent as needed, one trailing blank. 1.1 -> " 1.1 ", -3 -> "-3 ".
std::string freeNumberFormat(Real value);

// The exponential format: sign place, point, `digits` significant digits, exponent. With
// three digits it is the picture "#.###^^^^", nine characters: 1234.5 -> "0.123E+04",
// -1234.5 -> "-.123E+04".
std::string scientificFormat(Real value, std::size_t digits = 3);

// The number of digits an exponential picture asks for: "#" (the sign place), ".", one
// to seven "#" (a Real has no more significant digits), "^^^^". Nothing for a picture
// of any other form.
std::optional<std::size_t> scientificDigits(std::string_view picture);

}  // namespace console
