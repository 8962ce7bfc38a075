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
#include "bench/renderer_copy/terminal_renderer.h"

#include <algorithm>
#include <vector>

#include "terminal/cp437.h"

namespace renderer_copy {
using terminal::cp437ToUtf8;

namespace {

// The PC colour order (black, blue, green, cyan, red, magenta, brown, light grey) into
// the ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int ANSI_COLOUR[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// One ESC [ K costs three bytes, one blank one byte: erasing the rest of a row pays
// from four cells on.
constexpr int CELLS_WORTH_AN_ERASE = 4;

// Below this many blanks to colour in a row, erasing the row first is not even tried.
constexpr int CELLS_WORTH_A_ROW_ERASE = 8;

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

int foregroundCode(int colour) {
    return colour < 8 ? 30 + ANSI_COLOUR[colour] : 90 + ANSI_COLOUR[colour - 8];
}
int backgroundCode(int colour) {
    return 40 + ANSI_COLOUR[colour];
}

std::string cursorTo(int row, int column) {
    std::string move = "\x1b[";
    if (row > 1) move += std::to_string(row);
    if (column > 1) {
        move += ';';
        move += std::to_string(column);
    }
    move += 'H';
    return move;
}

// ESC [ n X, n left out when 1.
std::string relativeMove(int n, char direction) {
    if (n == 1) return std::string("\x1b[") + direction;
    return "\x1b[" + std::to_string(n) + direction;
}

std::string rowsUp(int n) {
    return relativeMove(n, 'A');
}
std::string rowsDown(int n) {
    return relativeMove(n, 'B');
}

// Along the row: ESC [ n C to the right; to the left a BS per column or ESC [ n D.
std::string columnsAcross(int from, int to) {
    if (to == from) return {};
    if (to > from) return relativeMove(to - from, 'C');
    std::string back = relativeMove(from - to, 'D');
    if (from - to < static_cast<int>(back.size()))
        back.assign(static_cast<std::size_t>(from - to), '\b');
    return back;
}

}  // namespace

// A blank shows only its background, so any pen of that background draws it.
bool TerminalRenderer::drawsAlike(const Pen& pen, const console::Cell& cell) {
    if (isBlank(cell.character)) return pen.background == backgroundOf(cell);
    return pen.foreground == foregroundOf(cell) && pen.background == backgroundOf(cell) &&
           pen.blink == blinkOf(cell);
}

bool TerminalRenderer::looksAlike(const ShownCell& now, const console::Cell& cell) {
    if (!now.known || isBlank(now.character) != isBlank(cell.character)) return false;
    if (!isBlank(cell.character) && now.character != cell.character) return false;
    return drawsAlike(now.pen, cell);
}

TerminalRenderer::TerminalRenderer(int terminalRows, int terminalColumns)
    : rows_(std::max(terminalRows, 1)), columns_(std::max(terminalColumns, 1)) {}

int TerminalRenderer::firstShownRow() const {
    return std::max(1, 1 - rowOffset_);
}
int TerminalRenderer::lastShownRow() const {
    const int lowest =
        rows_ > console::Screen::TEXT_ROWS ? console::Screen::ROWS : console::Screen::TEXT_ROWS;
    return std::min(rows_ - rowOffset_, lowest);
}
int TerminalRenderer::visibleColumns() const {
    return std::min(columns_, console::Screen::COLUMNS);
}
int TerminalRenderer::scrollBottom() const {
    return rows_ > console::Screen::TEXT_ROWS ? console::Screen::TEXT_ROWS : rows_ - rowOffset_;
}

int TerminalRenderer::offsetLimit(int offset) const {
    if (rows_ > console::Screen::TEXT_ROWS)
        return std::clamp(offset, 0, std::max(rows_ - console::Screen::ROWS, 0));
    return std::clamp(offset, rows_ - console::Screen::TEXT_ROWS, 0);
}

// On a terminal shorter than the screen, the window of rows it shows moves just enough
// to hold the cursor's row.
int TerminalRenderer::offsetShowing(int cursorRow) const {
    if (rows_ > console::Screen::TEXT_ROWS) return rowOffset_;
    const int row = std::clamp(cursorRow, 1, console::Screen::TEXT_ROWS);
    if (row + rowOffset_ > rows_) return rows_ - row;
    if (row + rowOffset_ < 1) return 1 - row;
    return rowOffset_;
}

void TerminalRenderer::setRowOffset(int offset) {
    rowOffset_ = offsetLimit(offset);
}

void TerminalRenderer::resize(int terminalRows, int terminalColumns) {
    rows_ = std::max(terminalRows, 1);
    columns_ = std::max(terminalColumns, 1);
    rowOffset_ = offsetLimit(rowOffset_);
    repaint();
}

void TerminalRenderer::repaint() {
    repaintAll_ = true;
    terminalSetUp_ = false;
    cursorKnown_ = false;
    penReset_ = false;
    pen_ = Pen{};
}

void TerminalRenderer::render(const console::Screen& screen, std::string& out) {
    const int wanted = offsetShowing(screen.cursorRow());
    const bool drawAll = repaintAll_ || screen.clearCount() != clearsSeen_ || wanted > rowOffset_;
    const int offsetBefore = rowOffset_;
    if (drawAll) {
        // Drawn whole: at the top of a tall terminal; on a short one, the window that
        // holds the cursor, from the top if it can.
        rowOffset_ = 0;
        rowOffset_ = offsetShowing(screen.cursorRow());
    } else {
        rowOffset_ = wanted;
    }
    const int windowDown = drawAll ? 0 : offsetBefore - rowOffset_;
    cursorRow_ += offsetBefore - rowOffset_;  // the same terminal row
    if (!terminalSetUp_ || regionSent_ != regionBottom()) setUpTerminal(out);
    if (drawAll) {
        // The erase may take any background the screen's blanks have; the one that
        // leaves the fewest bytes to draw after it wins (on the results screen, black
        // keeps column 80 right beside the coloured table lines).
        const TerminalRenderer before = *this;
        std::string best;
        TerminalRenderer chosen = *this;
        for (int background : backgroundsOfBlanks(screen)) {
            *this = before;
            std::string frame;
            eraseAll(background, frame);
            drawFrame(screen, frame);
            if (best.empty() || frame.size() < best.size()) {
                best = std::move(frame);
                chosen = *this;
            }
        }
        *this = std::move(chosen);
        out += best;
        return;
    }
    followScrolls(screen, windowDown, out);
    if (firstRender_) eraseFromStart(screen, out);
    drawFrame(screen, out);
}

void TerminalRenderer::drawFrame(const console::Screen& screen, std::string& out) {
    scrollsSeen_ = screen.scrollCount();
    clearsSeen_ = screen.clearCount();
    repaintAll_ = false;
    firstRender_ = false;

    drawChanges(screen, out);
    const int cursorRow = std::clamp(screen.cursorRow(), firstShownRow(), lastShownRow());
    // In the pending-wrap state the cursor shows on the last character written.
    const int cursorColumn =
        std::min({screen.cursorColumn(), console::Screen::COLUMNS, visibleColumns()});
    // Right after a character in the terminal's last column the cursor shows on it
    // already, and the next move starts from a known place anyway.
    if (cursorAtEdge_ && cursorRow_ == cursorRow && cursorColumn == columns_) return;
    moveTo(screen, cursorRow, cursorColumn, out);
}

// The backgrounds of the blanks the terminal shows of the screen, the most common first;
// the common one alone when there is no blank.
std::vector<int> TerminalRenderer::backgroundsOfBlanks(const console::Screen& screen) const {
    std::vector<int> found;
    for (int row = firstShownRow(); row <= lastShownRow(); ++row) {
        for (int column = 1; column <= visibleColumns(); ++column) {
            const console::Cell& cell = screen.cell(row, column);
            if (!isBlank(cell.character)) continue;
            if (std::find(found.begin(), found.end(), backgroundOf(cell)) == found.end())
                found.push_back(backgroundOf(cell));
        }
    }
    const int common = commonBackground(screen, firstShownRow(), 1, lastShownRow());
    std::erase(found, common);
    found.insert(found.begin(), common);
    return found;
}

// The terminal row of the text area's last row when the terminal has a scroll region
// of its own for it, else 0.
int TerminalRenderer::regionBottom() const {
    return rows_ > console::Screen::TEXT_ROWS ? console::Screen::TEXT_ROWS + rowOffset_ : 0;
}

void TerminalRenderer::setUpTerminal(std::string& out) {
    out += "\x1b[?7l";
    regionSent_ = regionBottom();
    if (regionSent_ != 0) {
        out += "\x1b[1;" + std::to_string(regionSent_) + "r";
        scrollRegionSet_ = true;
        cursorHome();  // setting the region homes the cursor
    } else if (scrollRegionSet_) {
        out += "\x1b[r";
        scrollRegionSet_ = false;
        cursorHome();
    }
    terminalSetUp_ = true;
    everSetUp_ = true;
}

// A cleared screen or a repaint: nothing the terminal shows can stay.
// The terminal's top-left corner, above the screen's first row when the screen lies
// lower on the terminal.
void TerminalRenderer::cursorHome() {
    cursorKnown_ = rowOffset_ <= 0;
    cursorRow_ = 1 - rowOffset_;
    cursorColumn_ = 1;
    cursorAtEdge_ = false;
}

// A cleared screen or a repaint: nothing the terminal shows can stay.
void TerminalRenderer::eraseAll(int background, std::string& out) {
    out += shortestMove(firstShownRow(), 1);
    cursorKnown_ = true;
    cursorRow_ = firstShownRow();
    cursorColumn_ = 1;
    cursorAtEdge_ = false;
    useBlankPen(background, out);
    out += "\x1b[J";
    for (int row = firstShownRow(); row <= lastShownRow(); ++row)
        markErased(row, 1, console::Screen::COLUMNS);
}

// The text area scrolled n times since the last render, and on a short terminal its
// window moved down `windowDown` rows: the terminal's rows scroll alike, so that what
// they show moves with the model instead of being drawn again.
void TerminalRenderer::followScrolls(const console::Screen& screen, int windowDown,
                                     std::string& out) {
    const std::uint64_t scrolls = screen.scrollCount() - scrollsSeen_;
    if (scrolls == 0 && windowDown == 0) return;
    const int bottom = scrollBottom();
    const int regionRows = std::min(rows_, console::Screen::TEXT_ROWS);
    const int lines = static_cast<int>(
        std::min<std::uint64_t>(scrolls + static_cast<std::uint64_t>(windowDown), regionRows));
    out += shortestMove(bottom, 1);
    cursorKnown_ = true;
    cursorRow_ = bottom;
    cursorColumn_ = 1;
    cursorAtEdge_ = false;
    useBlankPen(commonBackground(screen, bottom - lines + 1, 1, bottom), out);
    out.append(static_cast<std::size_t>(lines), '\n');
    // Only the screen's own scrolls move its rows; the rows that came into sight at the
    // terminal's bottom are blank there.
    const int moved =
        static_cast<int>(std::min<std::uint64_t>(scrolls, console::Screen::TEXT_ROWS));
    std::move(shown_.begin() + moved, shown_.begin() + console::Screen::TEXT_ROWS, shown_.begin());
    for (int row = bottom - lines + 1; row <= bottom; ++row)
        markErased(row, 1, console::Screen::COLUMNS);
}

// The first drawing. The program writes forward from where the terminal's cursor stood,
// so the first cell it has changed marks its start: what the terminal showed before
// that cell stays; from there down the screen is erased.
void TerminalRenderer::eraseFromStart(const console::Screen& screen, std::string& out) {
    for (int row = 1; row <= console::Screen::TEXT_ROWS; ++row) {
        for (int column = 1; column <= console::Screen::COLUMNS; ++column) {
            if (screen.cell(row, column) == console::Cell{}) continue;
            if (column > visibleColumns()) {
                ++row;
                column = 1;
            }
            if (row < firstShownRow()) {  // above the short terminal's window
                row = firstShownRow();
                column = 1;
            }
            if (row > lastShownRow()) return;
            moveTo(screen, row, column, out);
            useBlankPen(commonBackground(screen, row, column, lastShownRow()), out);
            out += "\x1b[J";
            markErased(row, column, console::Screen::COLUMNS);
            for (int below = row + 1; below <= lastShownRow(); ++below)
                markErased(below, 1, console::Screen::COLUMNS);
            return;
        }
    }
}

void TerminalRenderer::drawChanges(const console::Screen& screen, std::string& out) {
    for (int row = firstShownRow(); row <= lastShownRow(); ++row) {
        bool changed = false;
        const int background = backgroundWorthErasing(screen, row, changed);
        if (!changed) continue;
        if (background == UNKNOWN) {
            drawRow(screen, row, out);
            continue;
        }
        // Every way from the same start (drawing a row changes only that row of what the
        // terminal shows, the cursor and the pen); the shortest one is sent.
        const RowState before = rowState(row);
        std::string best;
        drawRow(screen, row, best);
        RowState chosen = rowState(row);
        for (const RowErase erase : {RowErase::ToTheEnd, RowErase::FromTheStart}) {
            restore(row, before);
            std::string erased;
            eraseRowThenDraw(screen, row, background, erase, erased);
            if (erased.size() < best.size()) {
                best = std::move(erased);
                chosen = rowState(row);
            }
        }
        restore(row, chosen);
        out += best;
    }
}

TerminalRenderer::RowState TerminalRenderer::rowState(int row) const {
    return RowState{shown_[static_cast<std::size_t>(row - 1)],
                    cursorKnown_,
                    cursorRow_,
                    cursorColumn_,
                    cursorAtEdge_,
                    pen_,
                    penReset_};
}

void TerminalRenderer::restore(int row, const RowState& state) {
    shown_[static_cast<std::size_t>(row - 1)] = state.cells;
    cursorKnown_ = state.cursorKnown;
    cursorRow_ = state.cursorRow;
    cursorColumn_ = state.cursorColumn;
    cursorAtEdge_ = state.cursorAtEdge;
    pen_ = state.pen;
    penReset_ = state.penReset;
}

void TerminalRenderer::drawRow(const console::Screen& screen, int row, std::string& out) {
    for (int column = 1; column <= visibleColumns(); ++column) {
        const console::Cell& cell = screen.cell(row, column);
        const ShownCell& now = shown(row, column);
        // Where the program has not written, what the terminal showed before stays.
        if (!now.known && cell == console::Cell{}) continue;
        if (looksAlike(now, cell)) continue;
        if (eraseRestOfRow(screen, row, column, out)) {
            if (isBlank(cell.character)) continue;
        }
        moveTo(screen, row, column, out);
        put(cell, row, column, out);
    }
}

// A row with many blanks to colour alike (a table line of the results screen) may cost
// less erased in their background from its first change on, its text and the cells of
// other colours then drawn over the erase. Only on a row the program owns whole, on a
// terminal no wider than the screen, since the erase reaches the terminal's right edge.
// `changed` tells whether the row has anything to draw at all.
int TerminalRenderer::backgroundWorthErasing(const console::Screen& screen, int row,
                                             bool& changed) const {
    std::array<int, 8> count{};
    bool owned = columns_ <= console::Screen::COLUMNS;
    for (int column = 1; column <= visibleColumns(); ++column) {
        const console::Cell& cell = screen.cell(row, column);
        const ShownCell& now = shown(row, column);
        if (!now.known) owned = false;
        // Where the program has not written, what the terminal showed before stays.
        if ((!now.known && cell == console::Cell{}) || looksAlike(now, cell)) continue;
        changed = true;
        if (isBlank(cell.character)) ++count[static_cast<std::size_t>(backgroundOf(cell))];
    }
    const auto most = std::max_element(count.begin(), count.end());
    if (!owned || *most < CELLS_WORTH_A_ROW_ERASE) return UNKNOWN;
    return static_cast<int>(most - count.begin());
}

// ESC [ K erases from the first change to the edge; ESC [ 1 K from the start of the row
// to the last blank of that background, so that the cells after it keep their colour.
void TerminalRenderer::eraseRowThenDraw(const console::Screen& screen, int row, int background,
                                        RowErase erase, std::string& out) {
    if (erase == RowErase::ToTheEnd) {
        int first = 1;
        while (first <= visibleColumns() && looksAlike(shown(row, first), screen.cell(row, first)))
            ++first;
        moveTo(screen, row, first, out);
        useBlankPen(background, out);
        out += "\x1b[K";
        markErased(row, first, console::Screen::COLUMNS);
    } else {
        int last = visibleColumns();
        while (last > 1 && !(isBlank(screen.cell(row, last).character) &&
                             backgroundOf(screen.cell(row, last)) == background))
            --last;
        moveTo(screen, row, last, out);
        useBlankPen(background, out);
        out += "\x1b[1K";
        markErased(row, 1, last);
    }
    drawRow(screen, row, out);
}

// When the model's row ends in blanks of one background and at least a few of them
// differ from what the terminal shows, one ESC [ K does them all.
bool TerminalRenderer::eraseRestOfRow(const console::Screen& screen, int row, int column,
                                      std::string& out) {
    const int last = visibleColumns();
    const int background = backgroundOf(screen.cell(row, column));
    int differing = 0;
    for (int c = column; c <= last; ++c) {
        const console::Cell& cell = screen.cell(row, c);
        if (!isBlank(cell.character) || backgroundOf(cell) != background) return false;
        const ShownCell& now = shown(row, c);
        if (!isBlank(now.character) || now.pen.background != background) ++differing;
    }
    // Only on a row the program owns whole: the erase reaches the terminal's right edge.
    for (int c = 1; c <= last; ++c)
        if (!shown(row, c).known) return false;
    if (differing < CELLS_WORTH_AN_ERASE) return false;
    moveTo(screen, row, column, out);
    useBlankPen(background, out);
    out += "\x1b[K";
    markErased(row, column, console::Screen::COLUMNS);
    return true;
}

// Moves the cursor. Writing over cells that already show what the model holds moves it
// too: from the column the cursor is in, or from column 1 of the target row after a CR or
// LF, when those bytes and the move before them are fewer than the move alone.
void TerminalRenderer::moveTo(const console::Screen& screen, int row, int column,
                              std::string& out) {
    if (cursorKnown_ && !cursorAtEdge_ && cursorRow_ == row && cursorColumn_ == column) return;
    std::string best = shortestMove(row, column);
    int rewriteFrom = 0;
    for (int from : {cursorKnown_ && !cursorAtEdge_ ? cursorColumn_ : column, 1}) {
        if (from >= column) continue;
        std::string candidate = shortestMove(row, from);
        for (int c = from; c < column && candidate.size() < best.size(); ++c) {
            const console::Cell& cell = screen.cell(row, c);
            if (!looksAlike(shown(row, c), cell) || !drawsAlike(pen_, cell)) {
                candidate = best;
                break;
            }
            candidate += cp437ToUtf8(cell.character);
        }
        if (candidate.size() < best.size()) {
            best = std::move(candidate);
            rewriteFrom = from;
        }
    }
    if (rewriteFrom != 0) {
        for (int c = rewriteFrom; c < column; ++c)
            shown(row, c) = ShownCell{true, screen.cell(row, c).character, pen_};
    }
    out += best;
    cursorKnown_ = true;
    cursorRow_ = row;
    cursorColumn_ = column;
    cursorAtEdge_ = false;
}

// The row first, then the column from where the cursor is or from column 1 after a CR;
// or one absolute move.
std::string TerminalRenderer::shortestMove(int row, int column) const {
    if (cursorKnown_ && !cursorAtEdge_ && row == cursorRow_ && column == cursorColumn_) return {};
    std::string best = cursorTo(row + rowOffset_, column);
    if (!cursorKnown_) return best;
    const auto consider = [&best](std::string candidate) {
        if (candidate.size() < best.size()) best = std::move(candidate);
    };
    // ESC [ B stops at the bottom of the scroll region and LF there scrolls: neither
    // goes below it.
    if (row > cursorRow_ && cursorRow_ <= scrollBottom() && scrollBottom() < row) return best;
    const std::string rows = row < cursorRow_   ? rowsUp(cursorRow_ - row)
                             : row > cursorRow_ ? rowsDown(row - cursorRow_)
                                                : std::string();
    if (!cursorAtEdge_) {
        consider(rows + columnsAcross(cursorColumn_, column));
    } else if (column == columns_) {
        consider(rows + "\x1b[C");  // stops at the edge, wherever the terminal put the cursor
    }
    consider(rows + '\r' + columnsAcross(1, column));
    if (row > cursorRow_) {
        // LF only from column 1: in newline mode it also returns the carriage.
        std::string lineFeeds =
            !cursorAtEdge_ && cursorColumn_ == 1 ? std::string() : std::string(1, '\r');
        lineFeeds.append(static_cast<std::size_t>(row - cursorRow_), '\n');
        consider(lineFeeds + columnsAcross(1, column));
    }
    return best;
}

void TerminalRenderer::usePenFor(const console::Cell& cell, std::string& out) {
    std::string parameters;
    const auto add = [&parameters](int code) {
        if (!parameters.empty()) parameters += ';';
        parameters += std::to_string(code);
    };
    if (!penReset_) {
        add(0);
        pen_ = Pen{UNKNOWN, UNKNOWN, 0};
        penReset_ = true;
    }
    const bool blank = isBlank(cell.character);
    if (!blank && pen_.foreground != foregroundOf(cell)) {
        pen_.foreground = foregroundOf(cell);
        add(foregroundCode(pen_.foreground));
    }
    if (pen_.background != backgroundOf(cell)) {
        pen_.background = backgroundOf(cell);
        add(backgroundCode(pen_.background));
    }
    if (!blank && pen_.blink != blinkOf(cell)) {
        pen_.blink = blinkOf(cell);
        add(pen_.blink ? 5 : 25);
    }
    if (!parameters.empty()) out += "\x1b[" + parameters + "m";
}

void TerminalRenderer::useBlankPen(int background, std::string& out) {
    usePenFor(
        console::Cell{' ', console::Attribute{7, static_cast<std::uint8_t>(background), false}},
        out);
}

void TerminalRenderer::put(const console::Cell& cell, int row, int column, std::string& out) {
    usePenFor(cell, out);
    out += cp437ToUtf8(cell.character);
    shown(row, column) = ShownCell{true, cell.character, pen_};
    // With autowrap off the cursor stays on the terminal's last column, or stands just
    // past it on some terminals: the column is not known for sure there.
    cursorColumn_ = std::min(column + 1, columns_);
    cursorAtEdge_ = column >= columns_;
}

void TerminalRenderer::markErased(int row, int fromColumn, int toColumn) {
    for (int column = fromColumn; column <= toColumn; ++column)
        shown(row, column) = ShownCell{true, ' ', pen_};
}

// The background most of the model's blanks have in the range, so that an erase leaves
// as few of them as possible to be drawn.
int TerminalRenderer::commonBackground(const console::Screen& screen, int fromRow, int fromColumn,
                                       int toRow) const {
    std::array<int, 8> count{};
    for (int row = fromRow; row <= toRow; ++row) {
        for (int column = row == fromRow ? fromColumn : 1; column <= visibleColumns(); ++column) {
            const console::Cell& cell = screen.cell(row, column);
            if (isBlank(cell.character)) ++count[static_cast<std::size_t>(backgroundOf(cell))];
        }
    }
    const auto most = std::max_element(count.begin(), count.end());
    if (*most == 0 && pen_.background != UNKNOWN) return pen_.background;
    return static_cast<int>(most - count.begin());
}

std::string TerminalRenderer::restoreSequence() const {
    if (!everSetUp_) return {};
    std::string sequence = "\x1b[0m";
    if (scrollRegionSet_) sequence += "\x1b[r";
    sequence += "\x1b[?7h\x1b[?25h";

    // The last row that shows something of the program: a character, a coloured
    // background, or the cursor standing after text.
    int lastRow = firstShownRow() - 1;
    for (int row = firstShownRow(); row <= lastShownRow(); ++row) {
        for (int column = 1; column <= visibleColumns(); ++column) {
            const ShownCell& cell = shown(row, column);
            if (cell.known && (!isBlank(cell.character) || cell.pen.background > 0)) lastRow = row;
        }
    }
    if (cursorKnown_) lastRow = std::max(lastRow, cursorColumn_ > 1 ? cursorRow_ : cursorRow_ - 1);
    const int target = lastRow + 1 + rowOffset_;  // a terminal row
    if (target <= rows_) return sequence + cursorTo(target, 1);
    // Below the terminal's last row: the whole screen scrolls up to make room.
    return sequence + cursorTo(rows_, 1) +
           std::string(static_cast<std::size_t>(target - rows_), '\n');
}

}  // namespace renderer_copy
