/*
 * Works out on which screen row the program starts, from where the terminal's cursor stands.
 * takeCursorReport picks the terminal's answer out of the bytes read, and placeStartCursor turns
 * that answer, or its absence, into a cursor position and an offset between terminal rows and
 * screen rows.
 */
#include "start_position.h"

#include <algorithm>

namespace console {

namespace {

// Reads digits at `at`; gives the number and moves `at` past them, or nothing.
std::optional<int> numberAt(const std::string& bytes, std::size_t& at) {
    int value = 0;
    const std::size_t first = at;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
        // The value stops growing once it reaches 10000, so it is 99999 at most and a long run of
        // digits cannot overflow; the digits left over are still skipped.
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

int placeStartCursor(Screen& screen, std::optional<CursorReport> report, int terminalRows) {
    terminalRows = std::max(terminalRows, 1);
    const int column = report ? std::clamp(report->column, 1, Screen::COLUMNS) : 1;
    if (!report && terminalRows < Screen::ROWS) {
        screen.moveCursor(Screen::TEXT_ROWS, column);
        screen.scrollTextArea(Attribute{});
        return terminalRows - Screen::TEXT_ROWS;
    }
    const int row = std::clamp(report ? report->row : terminalRows, 1, terminalRows);
    // On 50 terminal rows, a cursor on row 40 gives offset 16 and screen row 24. On row 50 the
    // offset stops at 25, which leaves screen row 25 and so the scroll below.
    const int offset =
        std::clamp(row - Screen::TEXT_ROWS, 0, std::max(terminalRows - Screen::ROWS, 0));
    if (row - offset >= Screen::ROWS) {
        screen.moveCursor(Screen::TEXT_ROWS, column);
        screen.scrollTextArea(Attribute{});
    } else {
        screen.moveCursor(row - offset, column);
    }
    return offset;
}

}  // namespace console
