#include "drawing/terminal_cursor.h"

#include <optional>

namespace terminal {

std::string shortestMove(const TerminalCursor& cursor, int row, int column,
                         const TerminalViewport& viewport, const TerminalSequences& sequences) {
    if (cursor.isAt(row, column)) return {};
    std::string best = sequences.cursorTo(row + viewport.rowOffset, column);
    if (!cursor.known) return best;
    // A move of two parts, either of which the terminal may not be able to make.
    const auto consider = [&best](const std::optional<std::string>& first,
                                  const std::optional<std::string>& second) {
        if (first && second && first->size() + second->size() < best.size())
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
    if (!cursor.atEdge)
        consider(rows, sequences.columnsAcross(cursor.column, column));
    else if (column == viewport.columns)
        consider(rows, sequences.columnsRight(1));  // stops at the edge, wherever the cursor is
    const std::optional<std::string> fromColumnOne = sequences.columnsAcross(1, column);
    if (rows) consider(*rows + sequences.carriageReturn(), fromColumnOne);
    if (row > cursor.row) {
        // LF only from column 1: in newline mode it also returns the carriage.
        const std::string lineFeeds =
            (!cursor.atEdge && cursor.column == 1 ? std::string() : sequences.carriageReturn()) +
            std::string(static_cast<std::size_t>(row - cursor.row), TerminalSequences::LINE_FEED);
        consider(lineFeeds, fromColumnOne);
    }
    return best;
}

}  // namespace terminal
