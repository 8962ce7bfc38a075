#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace console {

// Where the keys of one line have left it. The text alone does not say it all: a line
// that once was longer blanked the cells it no longer reaches (and may have scrolled the
// screen on its way), Ctrl+T drew or blanked the key-label row, and an interrupt writes
// its message where the cursor stands.
struct TypedLine {
    std::string_view text;
    std::size_t cursor = 0;
    std::size_t longest = 0;  // the most characters the line has held
    int keyLabelToggles = 0;  // Ctrl+T pressed while it was typed
};

// Keys that, each byte read as a pipe's, bring a new line (in overwrite mode, the cursor
// at its start) to where `line` is on the screen: its text, followed by blanks up to its
// longest and as many Backspaces, Ctrl+T once when it was pressed an odd number of
// times and twice for an even one (the row is drawn again all the same), then Enter.
std::string keysSending(const TypedLine& line);

// The same without Enter; the cursor taken back to where it was (Ctrl+K, then the text
// before it typed again over itself), then the break key.
std::string keysInterrupting(const TypedLine& line);

}  // namespace console
