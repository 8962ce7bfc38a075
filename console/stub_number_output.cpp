// Placeholder bodies until number output and the answer rules land.
#include "answer_rules.h"
#include "number_format.h"

namespace console {
std::string freeNumberFormat(Real) { return " 0 "; }
std::string scientificFormat(Real) { return "0.000E+00"; }
NumberAnswer parseNumberAnswer(std::string_view) { return {NumberVerdict::Accepted, 0}; }
std::optional<std::string> parseTextAnswer(std::string_view t) { return std::string(t); }
}  // namespace console
