// What the program sends to the terminal, and what for:
//
//   ESC [ ? 7 l          autowrap off while running, so that a character in the last
//                        column never moves the cursor on by itself
//   ESC [ 1 ; b r        scroll region rows 1 to b, the terminal row of the text area's
//                        row 24, on terminals of more than 24 rows, so that the text
//                        area scrolls (and the terminal's rows above it with it) while
//                        row 25 (key labels) stays
//   ESC [ r              scroll region back to the whole screen (after a resize to 24
//                        rows or fewer, and when giving the terminal back)
//   ESC [ row ; col H    cursor to a row and column (each left out when it is 1)
//   ESC [ n A / B        cursor n rows up / down (n left out when 1); never sent to go
//                        below the bottom of the scroll region, where it stops
//   ESC [ n C / D        cursor n columns right / left (n left out when 1); after a
//                        character in the terminal's last column, where terminals do not
//                        agree on the cursor's column, only ESC [ C (which stops at the
//                        edge), CR or an absolute move
//   CR                   cursor to column 1
//   LF                   cursor one row down, always sent from column 1 (the terminal
//                        may turn it into CR LF); at the bottom of the scroll region it
//                        scrolls the region up one row
//   BS                   cursor one column left
//   ESC [ J              erase from the cursor to the end of the screen, in the current
//                        background (the first drawing, a cleared screen, a repaint)
//   ESC [ K              erase from the cursor to the end of the row, in the current
//                        background
//   ESC [ 1 K            erase from the start of the row to the cursor, in the current
//                        background (a table line whose last column keeps another colour)
//   ESC [ p ; ... m      colours: 0 reset, 30-37 and 90-97 foreground, 40-47 background,
//                        5 blink on, 25 blink off
//   ESC [ ? 7 h          autowrap on again      } only when giving the terminal back
//   ESC [ ? 25 h         cursor shown           }
//
// Erased cells take the current background, as terminals with background colour erase
// do. Characters go out as UTF-8 through code page 437, one terminal column each.
#include "terminal/terminal_sequences.h"

namespace terminal {

namespace {

// The PC colour order (black, blue, green, cyan, red, magenta, brown, light grey) into
// the ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int ANSI_COLOUR[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int foregroundCode(int colour) {
    return colour < 8 ? 30 + ANSI_COLOUR[colour] : 90 + ANSI_COLOUR[colour - 8];
}
int backgroundCode(int colour) {
    return 40 + ANSI_COLOUR[colour];
}

// ESC [ n X, n left out when 1.
std::string relativeMove(int n, char direction) {
    if (n == 1) return std::string("\x1b[") + direction;
    return "\x1b[" + std::to_string(n) + direction;
}

}  // namespace

bool isBlank(std::uint8_t character) {
    return character == ' ' || character == 0x00;
}
int foregroundOf(const console::Cell& cell) {
    return cell.attribute.foreground & 15;
}
int backgroundOf(const console::Cell& cell) {
    return cell.attribute.background & 7;
}
int blinkOf(const console::Cell& cell) {
    return cell.attribute.blink ? 1 : 0;
}

std::string TerminalSequences::cursorTo(int row, int column) const {
    std::string move = "\x1b[";
    if (row > 1) move += std::to_string(row);
    if (column > 1) {
        move += ';';
        move += std::to_string(column);
    }
    move += 'H';
    return move;
}

std::string TerminalSequences::rowsUp(int n) const {
    return relativeMove(n, 'A');
}
std::string TerminalSequences::rowsDown(int n) const {
    return relativeMove(n, 'B');
}
std::string TerminalSequences::columnsRight(int n) const {
    return relativeMove(n, 'C');
}

// To the right ESC [ n C; to the left a BS per column or ESC [ n D.
std::string TerminalSequences::columnsAcross(int from, int to) const {
    if (to == from) return {};
    if (to > from) return columnsRight(to - from);
    std::string back = relativeMove(from - to, 'D');
    if (from - to < static_cast<int>(back.size()))
        back.assign(static_cast<std::size_t>(from - to), '\b');
    return back;
}

std::string TerminalSequences::eraseToEndOfScreen() const {
    return "\x1b[J";
}
std::string TerminalSequences::eraseToEndOfRow() const {
    return "\x1b[K";
}
std::string TerminalSequences::eraseToStartOfRow() const {
    return "\x1b[1K";
}

std::string TerminalSequences::autowrapOff() const {
    return "\x1b[?7l";
}
std::string TerminalSequences::autowrapOn() const {
    return "\x1b[?7h";
}
std::string TerminalSequences::scrollRegion(int bottom) const {
    return "\x1b[1;" + std::to_string(bottom) + "r";
}
std::string TerminalSequences::wholeScreenScrolls() const {
    return "\x1b[r";
}
std::string TerminalSequences::attributesReset() const {
    return "\x1b[0m";
}
std::string TerminalSequences::cursorShown() const {
    return "\x1b[?25h";
}

void TerminalSequences::usePenFor(const console::Cell& cell, PenInUse& inUse,
                                  std::string& out) const {
    std::string parameters;
    const auto add = [&parameters](int code) {
        if (!parameters.empty()) parameters += ';';
        parameters += std::to_string(code);
    };
    Pen& pen = inUse.pen;
    if (!inUse.reset) {
        add(0);
        pen = Pen{Pen::UNKNOWN, Pen::UNKNOWN, 0};
        inUse.reset = true;
    }
    const bool blank = isBlank(cell.character);
    if (!blank && pen.foreground != foregroundOf(cell)) {
        pen.foreground = foregroundOf(cell);
        add(foregroundCode(pen.foreground));
    }
    if (pen.background != backgroundOf(cell)) {
        pen.background = backgroundOf(cell);
        add(backgroundCode(pen.background));
    }
    if (!blank && pen.blink != blinkOf(cell)) {
        pen.blink = blinkOf(cell);
        add(pen.blink ? 5 : 25);
    }
    if (!parameters.empty()) out += "\x1b[" + parameters + "m";
}

}  // namespace terminal
