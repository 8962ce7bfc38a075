#pragma once

#include <string>

#include "drawing/terminal_sequences.h"
#include "drawing/terminal_viewport.h"

namespace terminal {

// Where the terminal's cursor is, as far as the program knows, in the model's rows
// (terminal row = row + the viewport's offset) and columns.
struct TerminalCursor {
    bool known = false;
    int row = 1;
    int column = 1;
    // After a character in the terminal's last column: the cursor is there, or just past
    // it on some terminals.
    bool atEdge = false;

    // Known to stand exactly on the cell.
    bool isAt(int r, int c) const { return known && !atEdge && row == r && column == c; }
    void placeAt(int r, int c) {
        known = true;
        row = r;
        column = c;
        atEdge = false;
    }
    friend bool operator==(const TerminalCursor&, const TerminalCursor&) = default;
};

// The shortest bytes that take the cursor to the model's cell (row, column), of equals
// the first of: one absolute move; the row first, then the column from where the cursor
// is or from column 1 after a CR; line feeds, then the column. Empty when it stands
// there already.
std::string shortestMove(const TerminalCursor& cursor, int row, int column,
                         const TerminalViewport& viewport, const TerminalSequences& sequences);

}  // namespace terminal
