/*
 * Reads decimal text that may hold a leading plus and underscores into a Real or a double, and
 * tells when a positive number is too large or too small for a double. All three functions clean
 * the text through plainDecimal and accept it only if from_chars reads it to its end.
 */
#include "batch/single_precision.h"

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

namespace batch {

namespace {

// What from_chars reads: no leading plus and no digit separators.
std::string plainDecimal(std::string_view text) {
    std::string plain;
    // For example, +1_000.5 becomes 1000.5; the plus of an exponent, as in 1e+5, stays.
    for (char c : text)
        if (c != '_') plain += c;
    if (plain.starts_with('+')) plain.erase(0, 1);
    return plain;
}

}  // namespace

std::optional<core::Real> singlePrecisionOf(std::string_view text) {
    const std::string plain = plainDecimal(text);
    core::Real value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // Written as !(value > 0), the test refuses NaN as well as zero and negatives; the comparison
    // with max refuses infinity.
    if (error != std::errc() || end != plain.data() + plain.size() || !(value > 0) ||
        value > std::numeric_limits<core::Real>::max())
        return std::nullopt;
    return value;
}

std::optional<double> doubleOf(std::string_view text) {
    const std::string plain = plainDecimal(text);
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // Unlike singlePrecisionOf, this lets zero, negatives, inf and nan through.
    if (error != std::errc() || end != plain.data() + plain.size() || plain.empty())
        return std::nullopt;
    return value;
}

bool beyondDoubleRange(std::string_view text) {
    const std::string plain = plainDecimal(text);
    if (plain.empty() || plain.front() == '-') return false;
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (end != plain.data() + plain.size()) return false;
    if (error == std::errc::result_out_of_range) return true;
    if (error != std::errc()) return false;
    // 0 itself is no number beyond the range, and 1e-400 is read as 0 by some readers.
    const bool zeroWritten =
        plain.substr(0, plain.find_first_of("eE")).find_first_of("123456789") == std::string::npos;
    // 1e-400 read as 0 has a nonzero digit before its exponent, so it counts as beyond the range;
    // 0e5 doesn't. Subnormal values count too.
    return !zeroWritten && value < std::numeric_limits<double>::min();
}

}  // namespace batch
