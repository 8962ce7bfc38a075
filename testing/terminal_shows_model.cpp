/*
 * Compares what a terminal emulator holds with the model screen and puts the first difference into
 * words. expectedColours turns a model attribute into the pen a terminal of given capabilities
 * should use, and whereNotShown holds each cell in the viewport against it, row by row. The cursor
 * is compared last, so a cursor fault is reported only once the shown cells match. An empty string
 * means that no difference was found.
 */
#include "testing/terminal_shows_model.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <ostream>
#include <sstream>

#include "tty/cp437.h"

namespace testing_support {

namespace {

// The PC colour order (black, blue, green, cyan, red, magenta, brown, light grey) in the
// ANSI numbering (black, red, green, yellow, blue, magenta, cyan, white).
constexpr std::array<int, 8> ANSI_COLOUR{0, 4, 2, 6, 1, 5, 3, 7};

// The allowance runs one way and for backgrounds alone: a shown default passes for an expected 0,
// while foregrounds are compared exactly.
bool sameBackground(int shown, int expected) {
    return shown == expected || (shown == Pen::DEFAULT && expected == 0);
}

void describe(std::ostream& out, const TerminalCell& shown) {
    out << "'" << shown.glyph() << "' fg " << shown.pen.foreground << " bg " << shown.pen.background
        << (shown.pen.blink ? " blink" : "") << (shown.pen.bold ? " bold" : "")
        << (shown.pen.reverse ? " reverse" : "")
        << (shown.foreign ? " (from before the program)" : "");
}

}  // namespace

ExpectedColours expectedColours(const terminal::TerminalCapabilities& can,
                                const console::Attribute& attribute) {
    // The masks keep the table index within 0 to 7. Foreground 12 has base 4, which maps to ANSI
    // 1: it is expected as 9 with 16 colours, and as 1 with bold with 8 colours.
    const int foreground = attribute.foreground & 15;
    const int background = attribute.background & 7;
    ExpectedColours colours;
    colours.blink = attribute.blink && !can.blink.empty();
    colours.bold = foreground >= 8 && can.colours < 16 && !can.bold.empty();
    if (can.colours == 0) {
        colours.reverse = background != 0 && !can.reverse.empty();
        // Both colours stay at Pen::DEFAULT here, as a terminal without colours has no number to
        // compare.
        return colours;
    }
    const int base = ANSI_COLOUR[static_cast<std::size_t>(foreground & 7)];
    colours.foreground = can.colours >= 16 && foreground >= 8 ? base + 8 : base;
    colours.background = ANSI_COLOUR[static_cast<std::size_t>(background)];
    return colours;
}

std::string whereNotShown(const TerminalPicture& picture, const console::Screen& screen,
                          const terminal::TerminalCapabilities& can,
                          const terminal::TerminalViewport& viewport, bool foreignAllowed) {
    const int offset = viewport.rowOffset;
    const int first = viewport.firstShownRow();
    const int last = viewport.lastShownRow();
    for (int row = first; row <= last; ++row) {
        for (int column = 1; column <= viewport.visibleColumns(); ++column) {
            const console::Cell& cell = screen.cell(row, column);
            const TerminalCell& shown = picture.at(row + offset, column);
            const ExpectedColours look = expectedColours(can, cell.attribute);
            bool ok = shown.pen.reverse == look.reverse &&
                      (can.colours == 0 || sameBackground(shown.pen.background, look.background));
            if (shown.foreign) {
                // This replaces the pen check above: a foreign cell keeps a pen from before the
                // program, so what counts is that the model's cell is still a default one.
                ok = foreignAllowed && cell == console::Cell{};
            } else if (console::isBlank(cell.character)) {
                // Foreground, blink and bold are left out because they don't show on a blank;
                // background and reverse were compared above.
                ok = ok && shown.blank();
            } else {
                ok = ok && shown.glyph() == terminal::cp437ToUtf8(cell.character) &&
                     shown.pen.foreground == look.foreground && shown.pen.blink == look.blink &&
                     shown.pen.bold == look.bold;
            }
            if (ok) continue;
            std::ostringstream fault;
            fault << "the model's cell " << row << "," << column << " holds " << int{cell.character}
                  << " fg " << int{cell.attribute.foreground} << " bg "
                  << int{cell.attribute.background} << (cell.attribute.blink ? " blink" : "")
                  << "; the terminal's cell " << row + offset << "," << column << " shows ";
            describe(fault, shown);
            return fault.str();
        }
    }
    // In the pending-wrap state the cursor shows on the last character; just past the
    // terminal's last column counts as on it.
    const int cursorRow = std::clamp(screen.cursorRow(), first, last) + offset;
    const int cursorColumn =
        std::min({screen.cursorColumn(), console::Screen::COLUMNS, viewport.visibleColumns()});
    if (picture.cursor.row != cursorRow ||
        std::min(picture.cursor.column, picture.columns) != cursorColumn) {
        std::ostringstream fault;
        fault << "the cursor stands on " << picture.cursor.row << "," << picture.cursor.column
              << ", the model's on the terminal's " << cursorRow << "," << cursorColumn;
        return fault.str();
    }
    return {};
}

}  // namespace testing_support
