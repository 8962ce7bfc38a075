/*
 * Finds the cursor's answer among the typed bytes, then lays the screen on the terminal from it.
 * takeCursorReport() removes only a complete answer, so a caller can append more bytes and try
 * again. placeStartCursor() takes that answer, or nullopt, and returns the row offset.
 */
#include "tty/start_position.h"

#include <algorithm>

namespace terminal {

namespace {

// Reads digits at `at`; gives the number and moves `at` past them, or nothing.
std::optional<int> numberAt(const std::string& bytes, std::size_t& at) {
    int value = 0;
    const std::size_t first = at;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
        // Stops growing at five digits (99999 at most), so a long run cannot overflow; the
        // remaining digits are still skipped.
        if (value < 10000) value = value * 10 + (bytes[at] - '0');
        ++at;
    }
    if (at == first) return std::nullopt;
    return value;
}

}  // namespace

std::optional<CursorReport> takeCursorReport(std::string& bytes) {
    for (std::size_t start = bytes.find("\x1b["); start != std::string::npos;
         start = bytes.find("\x1b[", start + 1)) {
        std::size_t at = start + 2;
        const std::optional<int> row = numberAt(bytes, at);
        if (!row || at >= bytes.size() || bytes[at] != ';') continue;
        ++at;
        const std::optional<int> column = numberAt(bytes, at);
        if (!column || at >= bytes.size() || bytes[at] != 'R') continue;
        bytes.erase(start, at + 1 - start);
        return CursorReport{*row, *column};
    }
    return std::nullopt;
}

int placeStartCursor(console::Screen& screen, std::optional<CursorReport> report,
                     int terminalRows) {
    terminalRows = std::max(terminalRows, 1);
    const int column = report ? std::clamp(report->column, 1, console::Screen::COLUMNS) : 1;
    if (!report && terminalRows < console::Screen::ROWS) {
        screen.moveCursor(console::Screen::TEXT_ROWS, column);
        screen.scrollTextArea(console::Attribute{});
        // On 10 rows the offset is 10 - 24 = -14, so terminal row 10 shows screen row 24.
        return terminalRows - console::Screen::TEXT_ROWS;
    }
    const int row = std::clamp(report ? report->row : terminalRows, 1, terminalRows);
    // On 50 rows, cursor row 30 gives offset 6 and screen row 24; row 50 gives offset 25, not 26,
    // and screen row 25, which scrolls.
    const int offset = std::clamp(row - console::Screen::TEXT_ROWS, 0,
                                  std::max(terminalRows - console::Screen::ROWS, 0));
    if (row - offset >= console::Screen::ROWS) {
        screen.moveCursor(console::Screen::TEXT_ROWS, column);
        screen.scrollTextArea(console::Attribute{});
    } else {
        screen.moveCursor(row - offset, column);
    }
    return offset;
}

}  // namespace terminal
