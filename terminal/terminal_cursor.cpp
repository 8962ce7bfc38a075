#include "terminal/terminal_cursor.h"

namespace terminal {

std::string shortestMove(const TerminalCursor& cursor, int row, int column,
                         const TerminalViewport& viewport, const TerminalSequences& sequences) {
    if (cursor.isAt(row, column)) return {};
    // Only the chosen way is made; its parts exist, or it would not have been chosen.
    const auto rows = [&] {
        return row < cursor.row   ? *sequences.rowsUp(cursor.row - row)
               : row > cursor.row ? *sequences.rowsDown(row - cursor.row)
                                  : std::string();
    };
    switch (moves::shortestWay(cursor, row, column, viewport, sequences).way) {
        case moves::Way::Absolute:
            break;
        case moves::Way::RowsThenAcross:
            return rows() + *sequences.columnsAcross(cursor.column, column);
        case moves::Way::RowsThenRight:
            return rows() + *sequences.columnsRight(1);
        case moves::Way::RowsThenFromColumnOne:
            return rows() + sequences.carriageReturn() + *sequences.columnsAcross(1, column);
        case moves::Way::LineFeeds: {
            std::string lineFeeds =
                !cursor.atEdge && cursor.column == 1 ? std::string() : sequences.carriageReturn();
            lineFeeds.append(static_cast<std::size_t>(row - cursor.row),
                             TerminalSequences::LINE_FEED);
            return lineFeeds + *sequences.columnsAcross(1, column);
        }
    }
    return sequences.cursorTo(row + viewport.rowOffset, column);
}

}  // namespace terminal
