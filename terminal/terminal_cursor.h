#pragma once

#include <string>

#include "terminal/terminal_sequences.h"
#include "terminal/terminal_viewport.h"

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

// Appends to `out` the shortest bytes that take the cursor to the model's cell (row,
// column): the row first, then the column from where the cursor is or from column 1
// after a CR; or one absolute move. Nothing when it stands there already.
void appendShortestMove(std::string& out, const TerminalCursor& cursor, int row, int column,
                        const TerminalViewport& viewport, const TerminalSequences& sequences);
namespace moves {

// The ways a move can be made, in the order they are weighed: the first of the shortest
// is made.
enum class Way { Absolute, RowsThenAcross, RowsThenRight, RowsThenFromColumnOne, LineFeeds };

struct Choice {
    Way way;
    int length;
};

// The shortest way, from the lengths of the moves alone. The renderer weighs it against
// writing over cells that show the right thing already.
inline Choice shortestWay(const TerminalCursor& cursor, int row, int column,
                          const TerminalViewport& viewport, const TerminalSequences& sequences) {
    Choice best{Way::Absolute, sequences.cursorToLength(row + viewport.rowOffset, column)};
    if (!cursor.known) return best;
    // A candidate of two parts, either of which the terminal may not be able to send.
    const auto consider = [&best](Way way, int first, int second) {
        if (first == TerminalSequences::NONE || second == TerminalSequences::NONE) return;
        if (first + second < best.length) best = Choice{way, first + second};
    };
    // ESC [ B stops at the bottom of the scroll region and LF there scrolls: neither
    // goes below it.
    const int scrollBottom = viewport.scrollBottom();
    if (row > cursor.row && cursor.row <= scrollBottom && scrollBottom < row) return best;
    const int rows = row < cursor.row   ? sequences.rowsUpLength(cursor.row - row)
                     : row > cursor.row ? sequences.rowsDownLength(row - cursor.row)
                                        : 0;
    if (!cursor.atEdge) {
        consider(Way::RowsThenAcross, rows, sequences.columnsAcrossLength(cursor.column, column));
    } else if (column == viewport.columns) {
        // stops at the edge, wherever the terminal put the cursor
        consider(Way::RowsThenRight, rows, sequences.columnsRightLength(1));
    }
    const int fromColumnOne = sequences.columnsAcrossLength(1, column);
    const int carriageReturn = static_cast<int>(sequences.carriageReturn().size());
    if (rows != TerminalSequences::NONE)
        consider(Way::RowsThenFromColumnOne, rows + carriageReturn, fromColumnOne);
    if (row > cursor.row) {
        // LF only from column 1: in newline mode it also returns the carriage.
        const int lineFeeds =
            (!cursor.atEdge && cursor.column == 1 ? 0 : carriageReturn) + (row - cursor.row);
        consider(Way::LineFeeds, lineFeeds, fromColumnOne);
    }
    return best;
}

}  // namespace moves

// Appends to `out` the move made the way `way`, which shortestWay chose for the same
// cursor and cell: a move weighed already is made without being weighed again.
void appendMove(std::string& out, const TerminalCursor& cursor, int row, int column, moves::Way way,
                const TerminalViewport& viewport, const TerminalSequences& sequences);

}  // namespace terminal
