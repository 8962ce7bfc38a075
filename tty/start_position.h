#pragma once

#include <optional>
#include <string>

#include "console/screen.h"

namespace terminal {

struct CursorReport {
    int row = 0;
    int column = 0;

    friend bool operator==(const CursorReport&, const CursorReport&) = default;
};

// Takes the terminal's answer ESC [ row ; column R to the cursor question out of the
// bytes read while waiting for it; the keys typed meanwhile stay in `bytes` in their
// order. Nothing while the answer is not (yet) complete.
std::optional<CursorReport> takeCursorReport(std::string& bytes);

// The program starts writing where the terminal's cursor stands, and the screen's rows
// lie on the terminal as the renderer's row offset says (terminal row = screen row +
// offset), which this gives back:
// - within rows 1-24 the screen's rows are the terminal's (offset 0);
// - on row 25 it starts on row 24, the text area scrolled once;
// - lower down, on a terminal taller than the screen, the screen's row 24 is the cursor's
//   row, so that the rows above it keep what they show (offset > 0); the screen ends on
//   the terminal's last row at the lowest, where the row-25 rule applies again;
// - a terminal that did not answer is taken to have its cursor on its last row, and the
//   program starts on that row after one scroll, so that nothing on it is written over
//   (on a terminal shorter than the screen, offset < 0: the terminal shows the bottom
//   of the text area).
int placeStartCursor(console::Screen& screen, std::optional<CursorReport> report,
                     int terminalRows = console::Screen::ROWS);

}  // namespace terminal
