/*
 * Writes doubles as decimal text and finds how many digits tell given pairs apart, by comparing
 * the very texts readableText produces.
 */
#include "batch/number_text.h"

#include <charconv>
#include <cstdio>

namespace batch {

std::string shortestText(double value) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string();
}

std::string readableText(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

int digitsApart(std::initializer_list<std::pair<double, double>> pairs) {
    constexpr int READABLE = 7;
    constexpr int EVERY = 17;  // enough for any two doubles
    // For 151594.7 and 151594.697, seven and eight digits both print 151594.7, so the answer is 9.
    // Equal pairs never hold the search up.
    for (int digits = READABLE; digits < EVERY; ++digits) {
        bool apart = true;
        for (const auto& [a, b] : pairs)
            apart = apart && (a == b || readableText(a, digits) != readableText(b, digits));
        if (apart) return digits;
    }
    return EVERY;
}

}  // namespace batch
