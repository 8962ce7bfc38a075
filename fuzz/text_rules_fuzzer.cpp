// The text rules on arbitrary answers. An accepted text must be the answer with exactly
// what the rules take away: the leading blanks, the quotes, and the blanks at the end.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/answer_rules.h"
#include "fuzz_check.h"

namespace {

// Works out from the raw bytes how parseTextAnswer must treat them, and requires its result to
// agree. Leading blanks are skipped first; what remains falls into one of four cases, tried in
// order: nothing, an opening quote, a comma, plain text.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool allBlanks(std::string_view text) {
    for (char c : text)
        if (!isBlank(c)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string typed(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> text = console::parseTextAnswer(typed);

    std::size_t start = 0;
    while (start < typed.size() && isBlank(typed[start])) ++start;
    const std::string_view rest = std::string_view(typed).substr(start);

    if (rest.empty()) {
        FUZZ_REQUIRE(text && text->empty(), "an answer of blanks is the empty text");
        return 0;
    }

    if (rest.front() == '"') {
        const std::size_t close = rest.find('"', 1);
        if (close == std::string_view::npos) {
            FUZZ_REQUIRE(text && *text == rest.substr(1), "an open quote runs to the end");
        } else if (allBlanks(rest.substr(close + 1))) {
            // For "ab" in quotes, close is 3 and the two characters from index 1 are expected.
            FUZZ_REQUIRE(text && *text == rest.substr(1, close - 1),
                         "a quoted text is what stands between the quotes");
        } else {
            FUZZ_REQUIRE(!text, "characters after the closing quote refuse the answer");
        }
        return 0;
    }

    // Quoted answers have already returned, so a comma between quotes never gets here.
    if (rest.find(',') != std::string_view::npos) {
        FUZZ_REQUIRE(!text, "a comma outside quotes refuses the answer");
        return 0;
    }
    FUZZ_REQUIRE(text.has_value(), "a text without a comma is accepted");
    // Only spaces are ruled out at the end: a final tab or newline stays in the text.
    FUZZ_REQUIRE(text->empty() || (!isBlank(text->front()) && text->back() != ' '),
                 "the text starts with no blank and ends with no blank character");
    // The prefix test comes first: a text longer than rest fails it, before substr could throw. An
    // empty text fails the second test, since rest starts with a non-blank.
    FUZZ_REQUIRE(rest.substr(0, text->size()) == *text &&
                     rest.substr(text->size()).find_first_not_of(' ') == std::string_view::npos,
                 "only blank characters at the end are dropped");
    return 0;
}
