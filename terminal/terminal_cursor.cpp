#include "terminal/terminal_cursor.h"

namespace terminal {

std::string shortestMove(const TerminalCursor& cursor, int row, int column,
                         const TerminalViewport& viewport, const TerminalSequences& sequences) {
    if (cursor.isAt(row, column)) return {};
    std::string best = sequences.cursorTo(row + viewport.rowOffset, column);
    if (!cursor.known) return best;
    // A candidate of two parts, either of which the terminal may not be able to send.
    const auto consider = [&best](const std::optional<std::string>& first,
                                  const std::optional<std::string>& second) {
        if (!first || !second || first->size() + second->size() >= best.size()) return;
        best = *first + *second;
    };
    // ESC [ B stops at the bottom of the scroll region and LF there scrolls: neither
    // goes below it.
    const int scrollBottom = viewport.scrollBottom();
    if (row > cursor.row && cursor.row <= scrollBottom && scrollBottom < row) return best;
    const std::optional<std::string> rows = row < cursor.row ? sequences.rowsUp(cursor.row - row)
                                            : row > cursor.row
                                                ? sequences.rowsDown(row - cursor.row)
                                                : std::string();
    if (!cursor.atEdge) {
        consider(rows, sequences.columnsAcross(cursor.column, column));
    } else if (column == viewport.columns) {
        // stops at the edge, wherever the terminal put the cursor
        consider(rows, sequences.columnsRight(1));
    }
    const std::optional<std::string> fromColumnOne = sequences.columnsAcross(1, column);
    if (rows) consider(*rows + sequences.carriageReturn(), fromColumnOne);
    if (row > cursor.row) {
        // LF only from column 1: in newline mode it also returns the carriage.
        std::string lineFeeds =
            !cursor.atEdge && cursor.column == 1 ? std::string() : sequences.carriageReturn();
        lineFeeds.append(static_cast<std::size_t>(row - cursor.row), TerminalSequences::LINE_FEED);
        consider(lineFeeds, fromColumnOne);
    }
    return best;
}

int shortestMoveLength(const TerminalCursor& cursor, int row, int column,
                       const TerminalViewport& viewport, const TerminalSequences& sequences) {
    if (cursor.isAt(row, column)) return 0;
    int best = sequences.cursorToLength(row + viewport.rowOffset, column);
    if (!cursor.known) return best;
    const auto consider = [&best](int first, int second) {
        if (first == TerminalSequences::NONE || second == TerminalSequences::NONE) return;
        if (first + second < best) best = first + second;
    };
    const int scrollBottom = viewport.scrollBottom();
    if (row > cursor.row && cursor.row <= scrollBottom && scrollBottom < row) return best;
    const int rows = row < cursor.row   ? sequences.rowsUpLength(cursor.row - row)
                     : row > cursor.row ? sequences.rowsDownLength(row - cursor.row)
                                        : 0;
    if (!cursor.atEdge) {
        consider(rows, sequences.columnsAcrossLength(cursor.column, column));
    } else if (column == viewport.columns) {
        consider(rows, sequences.columnsRightLength(1));
    }
    const int fromColumnOne = sequences.columnsAcrossLength(1, column);
    const int carriageReturn = static_cast<int>(sequences.carriageReturn().size());
    if (rows != TerminalSequences::NONE) consider(rows + carriageReturn, fromColumnOne);
    if (row > cursor.row) {
        const int lineFeeds =
            (!cursor.atEdge && cursor.column == 1 ? 0 : carriageReturn) + (row - cursor.row);
        consider(lineFeeds, fromColumnOne);
    }
    return best;
}

}  // namespace terminal
