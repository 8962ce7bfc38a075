/*
 * Reads a range typed as FROM:TO:STEP, or FROM:TO with a number of points, and later gives the
 * value at each index. Values are computed from the index and not by adding up steps, so rounding
 * errors do not pile up along a sweep.
 */
#include "batch/sweep_range.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "batch/single_precision.h"

namespace batch {

namespace {

// The fields of `text` between its colons.
std::vector<std::string_view> fieldsOf(std::string_view text) {
    // The views point into `text`. Empty fields are kept, "1::2" giving three, so a missing number
    // is refused later instead of shifting the others.
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t colon = text.find(':', start);
        // After the last colon `colon` is npos and the length is huge; substr cuts it at the end
        // of the text.
        fields.push_back(text.substr(start, colon - start));
        if (colon == std::string_view::npos) return fields;
        start = colon + 1;
    }
}

}  // namespace

double SweepRange::valueAt(std::size_t index) const {
    if (index == 0) return from;
    // With --points the last value is TO itself, free of the rounding in the step.
    if (index + 1 == count && lastIsTo) return to;
    // To fifteen digits, which undo the last bit that the product and the sum leave
    // (0.0003, not 0.00030000000000000003), far finer than any step of a sweep.
    char text[32];
    const double exact = from + static_cast<double>(index) * step;
    const auto end =
        std::to_chars(text, text + sizeof text, exact, std::chars_format::scientific, 14).ptr;
    double rounded = exact;
    std::from_chars(text, end, rounded);
    // Rounding may land just above TO, and the sweep must not pass it.
    return std::min(rounded, to);
}

std::variant<SweepRange, std::string> sweepRangeOf(std::string_view text,
                                                   std::optional<long long> points) {
    const std::vector<std::string_view> fields = fieldsOf(text);
    const std::size_t wanted = points ? 2 : 3;
    if (fields.size() != wanted)
        return std::string(points ? "the range is FROM:TO when --points gives the points"
                                  : "the range is FROM:TO:STEP (or FROM:TO with --points N)");
    const char* names[] = {"FROM", "TO", "STEP"};
    double values[3] = {};
    for (std::size_t i = 0; i < wanted; ++i) {
        // Comes before the reading, so that a number too large or too small is told the range.
        if (beyondDoubleRange(fields[i]))
            return std::string(names[i]) + " " + std::string(fields[i]) +
                   " is beyond the range of a double, " + std::string(DOUBLE_RANGE);
        // As solve reads its numbers: +1 and 1_000 too.
        const std::optional<double> value = doubleOf(fields[i]);
        if (!value)
            return std::string(names[i]) + " is no number: '" + std::string(fields[i]) + "'";
        if (!std::isfinite(*value)) return std::string(names[i]) + " must be finite";
        values[i] = *value;
    }
    SweepRange range;
    range.from = values[0];
    range.to = values[1];
    if (!(range.from > 0)) return std::string("FROM must be positive");
    if (range.to < range.from) return std::string("TO must not be below FROM: a sweep goes up");
    const std::string tooMany =
        "a sweep has at most " + std::to_string(MOST_SWEEP_POINTS) + " points";
    if (points) {
        if (*points < 1) return std::string("--points must be at least 1");
        if (*points > static_cast<long long>(MOST_SWEEP_POINTS)) return tooMany;
        if (*points == 1 && range.to != range.from)
            return std::string("one point is a sweep from FROM to the same TO");
        range.count = static_cast<std::size_t>(*points);
        range.lastIsTo = true;
        // The ends count as points: 1 to 5 in 5 points has 4 gaps, so the step is 1.
        range.step =
            range.count > 1 ? (range.to - range.from) / static_cast<double>(range.count - 1) : 0;
        // Also refuses equal ends with several points, where the step is 0.
        if (range.count > 1 && !(range.step > 0))
            return std::string("FROM and TO are too close for so many points");
        return range;
    }
    range.step = values[2];
    if (!(range.step > 0)) return std::string("STEP must be positive");
    // A last step that the rounding of the quotient leaves a hair short still counts.
    const double steps = std::floor((range.to - range.from) / range.step * (1 + 1e-12));
    // Compared as a double, because a huge quotient would not fit the integer it is cast to below.
    if (steps + 1 > static_cast<double>(MOST_SWEEP_POINTS)) return tooMany;
    // One more for FROM. For 0.1:0.3:0.1 the quotient is 1.9999999999999998; the factor lifts it
    // just past 2, so `steps` is 2 and the count 3, where a bare floor would lose 0.3.
    range.count = static_cast<std::size_t>(steps) + 1;
    if (range.count == 1) range.step = 0;
    return range;
}

}  // namespace batch
