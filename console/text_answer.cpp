/*
 * Turns a typed line into a single text value: blank input gives an empty string, quotes protect
 * commas and spaces, and nullopt marks input that is not one value.
 */
#include <string>

#include "console/answer_rules.h"

namespace console {

namespace {

constexpr std::string_view BLANKS = " \t\n";

}  // namespace

std::optional<std::string> parseTextAnswer(std::string_view typed) {
    const std::size_t start = typed.find_first_not_of(BLANKS);
    if (start == std::string_view::npos) return std::string();
    typed.remove_prefix(start);

    if (typed.front() == '"') {
        typed.remove_prefix(1);
        const std::size_t close = typed.find('"');
        // An unclosed quote takes the rest of the line, trailing blanks included.
        if (close == std::string_view::npos) return std::string(typed);
        if (typed.substr(close + 1).find_first_not_of(BLANKS) != std::string_view::npos)
            return std::nullopt;
        return std::string(typed.substr(0, close));
    }

    // A comma would start a second value, which no question asks for.
    if (typed.find(',') != std::string_view::npos) return std::nullopt;
    // The first character is not a blank, so a last one is always found.
    const std::size_t last = typed.find_last_not_of(' ');
    return std::string(typed.substr(0, last + 1));
}

}  // namespace console
