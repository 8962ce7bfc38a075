/*
 * Works out, from the terminal's size and row offset, which model rows show, where scrolling ends
 * and which offsets are allowed.
 */
#include "drawing/terminal_viewport.h"

#include <algorithm>

#include "console/screen.h"

namespace terminal {

namespace {
constexpr int TEXT_ROWS = console::Screen::TEXT_ROWS;
}

int TerminalViewport::firstShownRow() const {
    return std::max(1, 1 - rowOffset);
}

int TerminalViewport::lastShownRow() const {
    const int lowest = rows > TEXT_ROWS ? console::Screen::ROWS : TEXT_ROWS;
    return std::min(rows - rowOffset, lowest);
}

int TerminalViewport::regionBottom() const {
    return rows > TEXT_ROWS ? TEXT_ROWS + rowOffset : 0;
}

int TerminalViewport::offsetLimit(int offset) const {
    if (rows > TEXT_ROWS) return std::clamp(offset, 0, std::max(rows - console::Screen::ROWS, 0));
    // Here rows is at most TEXT_ROWS, so the bounds stay ordered for clamp; 10 rows allow -14 to
    // 0.
    return std::clamp(offset, rows - TEXT_ROWS, 0);
}

int TerminalViewport::offsetShowing(int cursorRow) const {
    if (rows > TEXT_ROWS) return rowOffset;
    const int row = std::clamp(cursorRow, 1, TEXT_ROWS);
    // With 10 rows and offset 0, cursor row 12 gives -2, landing on the bottom row.
    if (row + rowOffset > rows) return rows - row;
    if (row + rowOffset < 1) return 1 - row;
    return rowOffset;
}

}  // namespace terminal
