#pragma once

#include "console/screen.h"

namespace terminal {

// Where the 80x25 screen model lies on a terminal of any size: the model's row r is the
// terminal's row r + rowOffset, its column c the terminal's column c.
// - 80x25: exactly there.
// - 24 rows: rows 1-24, which scroll as the whole terminal; the key-label row is not
//   shown.
// - Taller: the model's 25 rows are one block at the left, at the top of the terminal
//   or lower down (the offset), so that the program starts on the row where the
//   terminal's cursor stood. The scroll region runs from the terminal's first row to the
//   text area's last row; the key-label row stays below it.
// - Shorter than 24 rows: a window of the text area as high as the terminal (the offset
//   below 0), moving down with the cursor as the model fills; the key-label row is not
//   shown.
// - Narrower than 80 columns: the model's columns that fit; wider: columns 81 and on are
//   not the model's.
struct TerminalViewport {
    int rows = 25;
    int columns = 80;
    int rowOffset = 0;

    // The model's rows and columns the terminal shows.
    int firstShownRow() const;
    int lastShownRow() const;
    int visibleColumns() const { return columns < 80 ? columns : 80; }
    // The model's row at the bottom of what scrolls on the terminal.
    int scrollBottom() const {
        constexpr int TEXT_ROWS = console::Screen::TEXT_ROWS;
        return rows > TEXT_ROWS ? TEXT_ROWS : rows - rowOffset;
    }
    // The terminal row of the text area's last row when the terminal needs a scroll
    // region of its own for it (it is taller than the text area), else 0.
    int regionBottom() const;
    // `offset` brought within what the terminal's size allows.
    int offsetLimit(int offset) const;
    // The offset that shows the model's row `cursorRow`: on a terminal shorter than the
    // screen the window moves just enough to hold it; otherwise the offset stays.
    int offsetShowing(int cursorRow) const;
};

}  // namespace terminal
