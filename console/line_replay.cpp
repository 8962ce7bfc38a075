#include "console/line_replay.h"

namespace console {

namespace {

constexpr char BACKSPACE = '\x08';
constexpr char HOME = '\x0b';  // Ctrl+K
constexpr char TOGGLE_KEY_LABELS = '\x14';
constexpr char BREAK = '\x1c';

// The text, the cells it no longer reaches and the key-label row, the cursor at the end.
std::string keysOfTheLine(const TypedLine& line) {
    std::string keys(line.text);
    if (line.longest > line.text.size()) {
        const std::size_t extra = line.longest - line.text.size();
        keys.append(extra, ' ');
        keys.append(extra, BACKSPACE);
    }
    if (line.keyLabelToggles > 0)
        keys.append(line.keyLabelToggles % 2 == 1 ? 1 : 2, TOGGLE_KEY_LABELS);
    return keys;
}

}  // namespace

std::string keysSending(const TypedLine& line) {
    return keysOfTheLine(line) + '\n';
}

std::string keysInterrupting(const TypedLine& line) {
    std::string keys = keysOfTheLine(line);
    if (line.cursor < line.text.size()) {
        keys.push_back(HOME);
        keys.append(line.text.substr(0, line.cursor));
    }
    keys.push_back(BREAK);
    return keys;
}

}  // namespace console
