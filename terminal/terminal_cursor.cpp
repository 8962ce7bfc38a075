#include "terminal/terminal_cursor.h"

namespace terminal {

std::string shortestMove(const TerminalCursor& cursor, int row, int column,
                         const TerminalViewport& viewport, const TerminalSequences& sequences) {
    if (cursor.isAt(row, column)) return {};
    std::string best = sequences.cursorTo(row + viewport.rowOffset, column);
    if (!cursor.known) return best;
    const auto consider = [&best](std::string candidate) {
        if (candidate.size() < best.size()) best = std::move(candidate);
    };
    // ESC [ B stops at the bottom of the scroll region and LF there scrolls: neither
    // goes below it.
    const int scrollBottom = viewport.scrollBottom();
    if (row > cursor.row && cursor.row <= scrollBottom && scrollBottom < row) return best;
    const std::string rows = row < cursor.row   ? sequences.rowsUp(cursor.row - row)
                             : row > cursor.row ? sequences.rowsDown(row - cursor.row)
                                                : std::string();
    if (!cursor.atEdge) {
        consider(rows + sequences.columnsAcross(cursor.column, column));
    } else if (column == viewport.columns) {
        // stops at the edge, wherever the terminal put the cursor
        consider(rows + sequences.columnsRight(1));
    }
    consider(rows + TerminalSequences::CARRIAGE_RETURN + sequences.columnsAcross(1, column));
    if (row > cursor.row) {
        // LF only from column 1: in newline mode it also returns the carriage.
        std::string lineFeeds = !cursor.atEdge && cursor.column == 1
                                    ? std::string()
                                    : std::string(1, TerminalSequences::CARRIAGE_RETURN);
        lineFeeds.append(static_cast<std::size_t>(row - cursor.row), TerminalSequences::LINE_FEED);
        consider(lineFeeds + sequences.columnsAcross(1, column));
    }
    return best;
}

}  // namespace terminal
