#include "start_position.h"

#include <algorithm>

namespace console {

namespace {

// Reads digits at `at`; gives the number and moves `at` past them, or nothing.
std::optional<int> numberAt(const std::string& bytes, std::size_t& at) {
    int value = 0;
    const std::size_t first = at;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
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

void placeStartCursor(Screen& screen, std::optional<CursorReport> report) {
    const int row = report ? report->row : Screen::ROWS;
    const int column = report ? std::clamp(report->column, 1, Screen::COLUMNS) : 1;
    if (row >= Screen::ROWS) {
        screen.moveCursor(Screen::TEXT_ROWS, column);
        screen.scrollTextArea(Attribute{});
    } else {
        screen.moveCursor(std::max(row, 1), column);
    }
}

}  // namespace console
