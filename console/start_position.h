#pragma once

#include <optional>
#include <string>

#include "screen.h"

namespace console {

struct CursorReport {
    int row = 0;
    int column = 0;

    friend bool operator==(const CursorReport&, const CursorReport&) = default;
};

// Takes the terminal's answer ESC [ row ; column R to the cursor question out of the
// bytes read while waiting for it; the keys typed meanwhile stay in `bytes` in their
// order. Nothing while the answer is not (yet) complete.
std::optional<CursorReport> takeCursorReport(std::string& bytes);

// The program starts writing where the terminal's cursor stands. On row 25 or below it
// starts on row 24, the text area scrolled once. A terminal that did not answer is taken
// to have its cursor on the last row, so that nothing on it is written over.
void placeStartCursor(Screen& screen, std::optional<CursorReport> report);

}  // namespace console
