// What the program sends to the terminal, and what for. Each comes from the terminal's
// terminfo entry (its capability name in brackets); the built-in ANSI description used
// for an unknown TERM spells them as shown, leaving out parameters of 1.
//
//   ESC [ ? 7 l   (rmam)  autowrap off while running, so that a character in the last
//                         column never moves the cursor on by itself; where the entry
//                         cannot, autowrap stays and the last column is used only on
//                         terminals that hold the cursor there (xenl)
//   ESC [ 1 ; b r (csr)   scroll region rows 1 to b, the terminal row of the text area's
//                         row 24, on terminals of more than 24 rows, so that the text
//                         area scrolls (and the terminal's rows above it with it) while
//                         row 25 (key labels) stays; without it the rows are drawn again
//   ESC [ r       (csr)   scroll region back to the whole screen (after a resize to 24
//                         rows or fewer, and when giving the terminal back)
//   ESC [ row ; col H     cursor to a row and column (cup; home for the corner)
//   ESC [ n A / B         cursor n rows up / down (cuu1, cuu / cud1, cud); never sent to
//                         go below the bottom of the scroll region, where it stops
//   ESC [ n C / D         cursor n columns right / left (cuf1, cuf / cub); after a
//                         character in the terminal's last column, where terminals do not
//                         agree on the cursor's column, only ESC [ C (which stops at the
//                         edge), CR or an absolute move
//   CR            (cr)    cursor to column 1
//   LF                    cursor one row down, always sent from column 1 (the terminal
//                         may turn it into CR LF); at the bottom of the scroll region it
//                         scrolls the region up one row
//   BS            (cub1)  cursor one column left
//   ESC [ J       (ed)    erase from the cursor to the end of the screen (a cleared
//                         screen, a repaint)
//   ESC [ K       (el)    erase from the cursor to the end of the row
//   ESC [ 1 K     (el1)   erase from the start of the row to the cursor (a table line
//                         whose last column keeps another colour)
//   ESC [ p ; ... m       attributes: 0 reset (sgr0), 30-37 and 90-97 foreground (setaf),
//                         40-47 background (setab), 5 blink on (blink), 25 blink off (the
//                         built-in description only: elsewhere a reset and the rest set
//                         again), bold for a bright colour where the terminal has only 8
//                         colours or none (bold), reverse for a coloured background on a
//                         terminal without colours (rev or smso)
//   ESC [ ? 7 h   (smam)  autowrap on again, when giving the terminal back, if it was
//                         turned off
//
// Erases fill with the current background only on terminals with background colour
// erase (bce); elsewhere only blanks of the default background are erased, the others
// are written as blanks. Characters go out in the locale's codeset (terminal/codeset.h),
// one terminal column each.
#include "drawing/terminal_sequences.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace terminal {

namespace {

// The PC colour order (black, blue, green, cyan, red, magenta, brown, light grey) into
// the ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int ANSI_COLOUR[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int ansiColour(int pcColour) {
    return pcColour < 8 ? ANSI_COLOUR[pcColour] : 8 + ANSI_COLOUR[pcColour - 8];
}

// ESC [ n X, n left out when 1.
std::string shortRelativeMove(int n, char direction) {
    std::string move = "\x1b[";
    if (n != 1) move += std::to_string(n);
    move += direction;
    return move;
}

std::string repeated(const std::string& text, int n) {
    std::string steps;
    for (int i = 0; i < n; ++i) steps += text;
    return steps;
}

// n steps: the one-step string for one, else the parameterised one, else the one-step
// string n times; none where the terminal has neither.
std::optional<std::string> steps(bool ansi, char direction, const std::string& one,
                                 const std::optional<ParameterString>& many, int n) {
    if (ansi) return shortRelativeMove(n, direction);
    if (n == 1 && !one.empty()) return one;
    if (many) return many->expand(n);
    if (one.empty()) return std::nullopt;
    return repeated(one, n);
}

}  // namespace

TerminalSequences::TerminalSequences(TerminalCapabilities capabilities)
    : capabilities_(std::move(capabilities)) {
    // Every drawing places the cursor: a terminal without addressing gets the plain
    // transcript, never a renderer.
    if (!capabilities_.canAddressCursor())
        throw std::invalid_argument("no cursor addressing on terminal " + capabilities_.name);
}

std::string TerminalSequences::cursorTo(int row, int column) const {
    if (capabilities_.ansiShortForms) {
        std::string move = "\x1b[";
        if (row > 1) move += std::to_string(row);
        if (column > 1) {
            move += ';';
            move += std::to_string(column);
        }
        return move + 'H';
    }
    if (row == 1 && column == 1 && !capabilities_.home.empty()) return capabilities_.home;
    return capabilities_.cursorAddress->expand(row - 1, column - 1);
}

std::optional<std::string> TerminalSequences::rowsUp(int n) const {
    return steps(capabilities_.ansiShortForms, 'A', capabilities_.rowUp, capabilities_.rowsUp, n);
}

std::optional<std::string> TerminalSequences::rowsDown(int n) const {
    return steps(capabilities_.ansiShortForms, 'B', capabilities_.rowDown, capabilities_.rowsDown,
                 n);
}

std::optional<std::string> TerminalSequences::columnsRight(int n) const {
    return steps(capabilities_.ansiShortForms, 'C', capabilities_.columnRight,
                 capabilities_.columnsRight, n);
}

// To the right ESC [ n C; to the left a BS per column or ESC [ n D, whichever is
// shorter (the first of equals: the longer form).
std::optional<std::string> TerminalSequences::columnsAcross(int from, int to) const {
    if (to == from) return std::string();
    if (to > from) return columnsRight(to - from);
    const int n = from - to;
    std::optional<std::string> back;
    if (capabilities_.ansiShortForms)
        back = shortRelativeMove(n, 'D');
    else if (capabilities_.columnsLeft)
        back = capabilities_.columnsLeft->expand(n);
    const std::string& one = capabilities_.columnLeft;
    if (!one.empty() && (!back || n * one.size() < back->size())) return repeated(one, n);
    return back;
}

bool TerminalSequences::hasScrollRegion() const {
    return capabilities_.ansiShortForms || capabilities_.scrollRegion.has_value();
}

std::string TerminalSequences::scrollRegion(int bottom) const {
    if (capabilities_.ansiShortForms) return "\x1b[1;" + std::to_string(bottom) + "r";
    return capabilities_.scrollRegion->expand(0, bottom - 1);
}

std::string TerminalSequences::wholeScreenScrolls(int rows) const {
    if (capabilities_.ansiShortForms) return "\x1b[r";
    return capabilities_.scrollRegion->expand(0, rows - 1);
}

// A bright foreground is bold where the terminal has fewer than 16 colours.
bool TerminalSequences::boldFor(int foreground) const {
    return foreground >= 8 && capabilities_.colours < 16 && !capabilities_.bold.empty();
}

// A coloured background is reverse video where the terminal has no colours.
bool TerminalSequences::reverseFor(int background) const {
    return background > 0 && capabilities_.colours == 0 && !capabilities_.reverse.empty();
}

void TerminalSequences::usePenFor(const console::Cell& cell, PenInUse& inUse,
                                  std::string& out) const {
    if (capabilities_.ansiShortForms) {
        shortPenFor(cell, inUse, out);
        return;
    }
    const bool blank = console::isBlank(cell.character);
    const Pen wanted{foregroundOf(cell), backgroundOf(cell), blinkOf(cell)};
    Pen& pen = inUse.pen;
    // Blink, bold and reverse only go off with a reset of every attribute.
    bool reset = !inUse.reset;
    if (!blank && pen.blink == 1 && wanted.blink == 0) reset = true;
    if (!blank && boldFor(pen.foreground) && !boldFor(wanted.foreground)) reset = true;
    if (reverseFor(pen.background) && !reverseFor(wanted.background)) reset = true;
    if (reset) {
        out += capabilities_.attributesOff;
        // Without colours the reset pen is known: normal text on the default background.
        pen = capabilities_.colours == 0 ? Pen{7, 0, 0} : Pen{Pen::UNKNOWN, Pen::UNKNOWN, 0};
        inUse.reset = true;
    }
    const bool colours = capabilities_.colours > 0;
    if (!blank) {
        if (wanted.blink == 1 && pen.blink != 1) out += capabilities_.blink;
        pen.blink = wanted.blink;
        if (boldFor(wanted.foreground) && !boldFor(pen.foreground)) out += capabilities_.bold;
        if (colours && pen.foreground != wanted.foreground) {
            const int colour =
                capabilities_.colours < 16 ? wanted.foreground & 7 : wanted.foreground;
            out += capabilities_.foregrounds[static_cast<std::size_t>(ansiColour(colour))];
        }
        pen.foreground = wanted.foreground;
    }
    if (reverseFor(wanted.background) && !reverseFor(pen.background)) out += capabilities_.reverse;
    if (colours && pen.background != wanted.background)
        out += capabilities_.backgrounds[static_cast<std::size_t>(ansiColour(wanted.background))];
    pen.background = wanted.background;
}

// The built-in ANSI description: every change in one sequence, blink off as 25.
void TerminalSequences::shortPenFor(const console::Cell& cell, PenInUse& inUse,
                                    std::string& out) const {
    // Written straight into `out`: ESC [ the first time, ; between, m at the end. Every
    // code has one or two digits.
    const std::size_t start = out.size();
    const auto add = [&out, start](int code) {
        out += out.size() == start ? "\x1b[" : ";";
        if (code >= 10) out += static_cast<char>('0' + code / 10);
        out += static_cast<char>('0' + code % 10);
    };
    Pen& pen = inUse.pen;
    if (!inUse.reset) {
        add(0);
        pen = Pen{Pen::UNKNOWN, Pen::UNKNOWN, 0};
        inUse.reset = true;
    }
    const bool blank = console::isBlank(cell.character);
    if (!blank && pen.foreground != foregroundOf(cell)) {
        pen.foreground = foregroundOf(cell);
        const int colour = ansiColour(pen.foreground);
        add(colour < 8 ? 30 + colour : 82 + colour);
    }
    if (pen.background != backgroundOf(cell)) {
        pen.background = backgroundOf(cell);
        add(40 + ansiColour(pen.background));
    }
    if (!blank && pen.blink != blinkOf(cell)) {
        pen.blink = blinkOf(cell);
        add(pen.blink ? 5 : 25);
    }
    if (out.size() != start) out += 'm';
}

}  // namespace terminal
