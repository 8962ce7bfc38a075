#include "terminal/terminal_cursor.h"

namespace terminal {

namespace {

// The ways a move can be made, in the order they are weighed: the first of the shortest
// is made.
enum class Way { Absolute, RowsThenAcross, RowsThenRight, RowsThenFromColumnOne, LineFeeds };

struct Choice {
    Way way;
    int length;
};

// The shortest way, from the lengths of the moves alone.
Choice shortestWay(const TerminalCursor& cursor, int row, int column,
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

}  // namespace

std::string shortestMove(const TerminalCursor& cursor, int row, int column,
                         const TerminalViewport& viewport, const TerminalSequences& sequences) {
    if (cursor.isAt(row, column)) return {};
    // Only the chosen way is made; its parts exist, or it would not have been chosen.
    const auto rows = [&] {
        return row < cursor.row   ? *sequences.rowsUp(cursor.row - row)
               : row > cursor.row ? *sequences.rowsDown(row - cursor.row)
                                  : std::string();
    };
    switch (shortestWay(cursor, row, column, viewport, sequences).way) {
        case Way::Absolute:
            break;
        case Way::RowsThenAcross:
            return rows() + *sequences.columnsAcross(cursor.column, column);
        case Way::RowsThenRight:
            return rows() + *sequences.columnsRight(1);
        case Way::RowsThenFromColumnOne:
            return rows() + sequences.carriageReturn() + *sequences.columnsAcross(1, column);
        case Way::LineFeeds: {
            std::string lineFeeds =
                !cursor.atEdge && cursor.column == 1 ? std::string() : sequences.carriageReturn();
            lineFeeds.append(static_cast<std::size_t>(row - cursor.row),
                             TerminalSequences::LINE_FEED);
            return lineFeeds + *sequences.columnsAcross(1, column);
        }
    }
    return sequences.cursorTo(row + viewport.rowOffset, column);
}

int shortestMoveLength(const TerminalCursor& cursor, int row, int column,
                       const TerminalViewport& viewport, const TerminalSequences& sequences) {
    if (cursor.isAt(row, column)) return 0;
    return shortestWay(cursor, row, column, viewport, sequences).length;
}

}  // namespace terminal
