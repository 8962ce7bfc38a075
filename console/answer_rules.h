#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/real.h"

namespace console {

using core::Real;

// How a typed numeric answer was taken.
enum class NumberVerdict {
    Accepted,
    Refused,       // not a well-formed number: "Ricominciare da capo" alone
    Overflow,      // beyond the range of a Real
    TypeMismatch,  // a type mark that does not fit the number
};

struct NumberAnswer {
    NumberVerdict verdict = NumberVerdict::Refused;
    Real value = 0;  // meaningful when accepted
};

// The number rules of line input: blanks ignored, decimal with E or D exponent, &H, &O
// and & forms, the type marks ! # % &, an empty answer is 0. A decimal answer becomes
// the nearest Real in one rounding.
NumberAnswer parseNumberAnswer(std::string_view typed);

// The text rules of line input: leading blanks skipped, a quoted text taken as it
// stands, otherwise up to a comma (which refuses the answer) with trailing blanks
// dropped. Empty when refused.
std::optional<std::string> parseTextAnswer(std::string_view typed);

}  // namespace console
