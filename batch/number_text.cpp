#include "batch/number_text.h"

#include <charconv>
#include <cstdio>

namespace batch {

std::string shortestText(double value) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string();
}

std::string readableText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.7g", value);
    return text;
}

}  // namespace batch
