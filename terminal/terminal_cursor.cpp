/*
 * Writes cursor moves as bytes. appendShortestMove() lets moves::shortestWay() pick a way by
 * length and passes it to appendMove(), which doesn't weigh it again, so the choice and the making
 * need the same cursor, cell, viewport and sequences.
 */
#include "terminal/terminal_cursor.h"

namespace terminal {

void appendShortestMove(std::string& out, const TerminalCursor& cursor, int row, int column,
                        const TerminalViewport& viewport, const TerminalSequences& sequences) {
    if (cursor.isAt(row, column)) return;
    appendMove(out, cursor, row, column,
               moves::shortestWay(cursor, row, column, viewport, sequences).way, viewport,
               sequences);
}

void appendMove(std::string& out, const TerminalCursor& cursor, int row, int column, moves::Way way,
                const TerminalViewport& viewport, const TerminalSequences& sequences) {
    // Only the chosen way is made; its parts exist, or it would not have been chosen.
    const auto rows = [&] {
        if (row < cursor.row)
            sequences.appendRowsUp(out, cursor.row - row);
        else if (row > cursor.row)
            sequences.appendRowsDown(out, row - cursor.row);
    };
    switch (way) {
        case moves::Way::Absolute:
            break;
        case moves::Way::RowsThenAcross:
            rows();
            sequences.appendColumnsAcross(out, cursor.column, column);
            return;
        case moves::Way::RowsThenRight:
            rows();
            sequences.appendColumnsRight(out, 1);
            return;
        case moves::Way::RowsThenFromColumnOne:
            rows();
            out += sequences.carriageReturn();
            sequences.appendColumnsAcross(out, 1, column);
            return;
        case moves::Way::LineFeeds:
            // The same condition as in shortestWay(), which counted this CR; the two must agree.
            // From row 3, column 7 to row 5, a CR and two line feeds go out before the part
            // across.
            if (cursor.atEdge || cursor.column != 1) out += sequences.carriageReturn();
            out.append(static_cast<std::size_t>(row - cursor.row), TerminalSequences::LINE_FEED);
            sequences.appendColumnsAcross(out, 1, column);
            return;
    }
    // Only the absolute move needs the offset: model row 4 with an offset of 2 is terminal row 6,
    // while row differences are equal in both counts.
    sequences.appendCursorTo(out, row + viewport.rowOffset, column);
}

}  // namespace terminal
