// The frame diff: what the terminal shows against what the model holds. The sequences
// it sends are built in terminal_sequences.cpp, the cursor moves in terminal_cursor.cpp,
// and where the model lies on the terminal in terminal_viewport.cpp.
#include "drawing/terminal_renderer.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace terminal {

namespace {

bool wrapsAtOnce(const TerminalCapabilities& can) {
    return can.autowrapOff.empty() && can.autoMargins && !can.newlineGlitch;
}

}  // namespace

TerminalRenderer::TerminalRenderer(int terminalRows, int terminalColumns,
                                   TerminalCapabilities capabilities, Codeset codeset)
    : sequences_(std::move(capabilities)),
      codeset_(codeset),
      viewport_{std::max(terminalRows, 1), usableColumns(terminalColumns), 0},
      wrapsAtOnce_(wrapsAtOnce(sequences_.capabilities())) {}

// Where autowrap stays on and a character in the last column moves the cursor on at
// once (no xenl), the last column is left alone.
int TerminalRenderer::usableColumns(int terminalColumns) const {
    return std::max(wrapsAtOnce(sequences_.capabilities()) ? terminalColumns - 1 : terminalColumns,
                    1);
}

// The bottom of the scroll region the text area needs, 0 for none (or where the
// terminal has none: the rows are then drawn again instead of scrolled).
int TerminalRenderer::regionWanted() const {
    return sequences_.hasScrollRegion() ? viewport_.regionBottom() : 0;
}

// An erase fills with the background only on a terminal with background colour erase;
// elsewhere it gives the default one, which the program's black stands for.
bool TerminalRenderer::canErase(const std::string& erase, int background) const {
    return !erase.empty() && (sequences_.erasesInColour() || background == 0);
}

void TerminalRenderer::setRowOffset(int offset) {
    viewport_.rowOffset = viewport_.offsetLimit(offset);
}

void TerminalRenderer::resize(int terminalRows, int terminalColumns) {
    viewport_.rows = std::max(terminalRows, 1);
    viewport_.columns = usableColumns(terminalColumns);
    viewport_.rowOffset = viewport_.offsetLimit(viewport_.rowOffset);
    repaint();
}

void TerminalRenderer::repaint() {
    drawAllNext_ = true;
    terminalSetUp_ = false;
    cursor_.known = false;
    pen_ = PenInUse{};
}

void TerminalRenderer::render(const console::Screen& screen, std::string& out) {
    // A cleared screen, a repaint, or a short terminal's window moving up: drawn whole,
    // at the top of a tall terminal, or on a short one in the window that holds the
    // cursor, from the top if it can.
    const int wanted = viewport_.offsetShowing(screen.cursorRow());
    const bool drawAll =
        drawAllNext_ || screen.clearCount() != clearsSeen_ || wanted > viewport_.rowOffset;
    const int offsetBefore = viewport_.rowOffset;
    if (drawAll) viewport_.rowOffset = 0;
    viewport_.rowOffset = drawAll ? viewport_.offsetShowing(screen.cursorRow()) : wanted;
    cursor_.row += offsetBefore - viewport_.rowOffset;  // the same terminal row
    if (!terminalSetUp_ || regionSent_ != regionWanted()) setUpTerminal(out);
    drawAllNext_ = false;
    if (drawAll) {
        scrollsSeen_ = screen.scrollCount();
        clearsSeen_ = screen.clearCount();
        drawCleared(screen, out);
        return;
    }
    followScrolls(screen, offsetBefore - viewport_.rowOffset, out);
    scrollsSeen_ = screen.scrollCount();
    if (!started_) findStart(screen);
    drawFrame(screen, out);
}

void TerminalRenderer::setUpTerminal(std::string& out) {
    out += sequences_.autowrapOff();
    autowrapChanged_ = autowrapChanged_ || !sequences_.autowrapOff().empty();
    regionSent_ = regionWanted();
    if (regionSent_ != 0) {
        out += sequences_.scrollRegion(regionSent_);
        scrollRegionSet_ = true;
        cursorHome();  // setting the region homes the cursor
    } else if (scrollRegionSet_) {
        out += sequences_.wholeScreenScrolls(viewport_.rows);
        scrollRegionSet_ = false;
        cursorHome();
    }
    terminalSetUp_ = true;
    everSetUp_ = true;
}

// The terminal's top-left corner, above the screen's first row when the screen lies
// lower on the terminal.
void TerminalRenderer::cursorHome() {
    cursor_.placeAt(1 - viewport_.rowOffset, 1);
    cursor_.known = viewport_.rowOffset <= 0;
}

// Nothing the terminal showed may stay: the screen is erased, and drawn, in each
// background its blanks have (black always: the only one without background colour
// erase), and the shortest drawing is kept. Where the terminal cannot erase, every cell
// is written.
void TerminalRenderer::drawCleared(const console::Screen& screen, std::string& out) {
    started_ = true;
    startRow_ = 1;
    startColumn_ = 1;
    const int first = viewport_.firstShownRow();
    const int last = viewport_.lastShownRow();
    if (!canErase(sequences_.eraseToEndOfScreen(), 0)) {
        for (int row = first; row <= last; ++row) shown(row).fill(drawnWith('?', Pen{}));
        drawFrame(screen, out);
        return;
    }
    std::array<bool, 8> blanksIn{};
    for (int row = first; row <= last; ++row) {
        for (int column = 1; column <= viewport_.visibleColumns(); ++column) {
            const Appearance look = appearanceOf(screen.cell(row, column));
            if (look.blank()) blanksIn[static_cast<std::size_t>(look.background)] = true;
        }
    }
    std::optional<TerminalRenderer> best;
    std::string bestBytes;
    for (int background = 0; background < 8; ++background) {
        if (background != 0 &&
            (!sequences_.erasesInColour() || !blanksIn[static_cast<std::size_t>(background)]))
            continue;
        TerminalRenderer trial = *this;
        std::string scratch = shortestMove(cursor_, first, 1, viewport_, sequences_);
        trial.cursor_.placeAt(first, 1);
        if (sequences_.erasesInColour()) trial.useBlankPen(background, scratch);
        scratch += sequences_.eraseToEndOfScreen();
        for (int row = first; row <= last; ++row)
            trial.markErased(row, 1, console::Screen::COLUMNS);
        trial.drawFrame(screen, scratch);
        if (!best || scratch.size() < bestBytes.size()) {
            best = std::move(trial);
            bestBytes = std::move(scratch);
        }
    }
    *this = std::move(*best);
    out += bestBytes;
}

// The rows that differ from what the terminal shows, then the cursor where the model
// shows it.
void TerminalRenderer::drawFrame(const console::Screen& screen, std::string& out) {
    for (int row = viewport_.firstShownRow(); row <= viewport_.lastShownRow(); ++row) {
        const console::Cell* cells = &screen.cell(row, 1);
        drawRow(row, wantedRow(cells, row), cells, out);
    }
    const int cursorRow =
        std::clamp(screen.cursorRow(), viewport_.firstShownRow(), viewport_.lastShownRow());
    // In the pending-wrap state the cursor shows on the last character written.
    const int cursorColumn =
        std::min({screen.cursorColumn(), console::Screen::COLUMNS, viewport_.visibleColumns()});
    // Right after a character in the terminal's last column the cursor shows on it
    // already, and the next move starts from a known place anyway.
    if (cursor_.atEdge && cursor_.row == cursorRow && cursorColumn == viewport_.columns) return;
    moveTo(cursorRow, cursorColumn, &screen.cell(cursorRow, 1), out);
}

// The text area scrolled since the last render, and on a short terminal its window
// moved down `windowDown` rows: the terminal's rows scroll alike, by line feeds at the
// bottom of the scroll region, so that what they show moves with the model instead of
// being drawn again.
void TerminalRenderer::followScrolls(const console::Screen& screen, int windowDown,
                                     std::string& out) {
    const std::uint64_t scrolls = screen.scrollCount() - scrollsSeen_;
    if (scrolls == 0 && windowDown == 0) return;
    // Without a scroll region the key-label row would scroll too: the rows are drawn
    // again instead.
    if (viewport_.regionBottom() != 0 && regionSent_ == 0) return;
    const int bottom = viewport_.scrollBottom();
    const int regionRows = std::min(viewport_.rows, console::Screen::TEXT_ROWS);
    const int lines = static_cast<int>(
        std::min<std::uint64_t>(scrolls + static_cast<std::uint64_t>(windowDown), regionRows));
    out += shortestMove(cursor_, bottom, 1, viewport_, sequences_);
    cursor_.placeAt(bottom, 1);
    if (sequences_.erasesInColour())
        useBlankPen(commonBackground(screen, bottom - lines + 1, bottom), out);
    out.append(static_cast<std::size_t>(lines), TerminalSequences::LINE_FEED);
    // Only the screen's own scrolls move its rows; the rows that came into sight at the
    // terminal's bottom are blank there.
    const int moved =
        static_cast<int>(std::min<std::uint64_t>(scrolls, console::Screen::TEXT_ROWS));
    startRow_ -= moved;
    std::move(shown_.begin() + moved, shown_.begin() + console::Screen::TEXT_ROWS, shown_.begin());
    for (int row = bottom - lines + 1; row <= bottom; ++row)
        markErased(row, 1, console::Screen::COLUMNS);
}

// The program writes forward from where the terminal's cursor stood: a cell it has
// written lies after that start and, in its row, before the last cell that differs from
// a cell never written. The others keep what the terminal showed before the program.
void TerminalRenderer::findStart(const console::Screen& screen) {
    for (int row = 1; row <= console::Screen::TEXT_ROWS; ++row) {
        for (int column = 1; column <= console::Screen::COLUMNS; ++column) {
            if (screen.cell(row, column) == console::Cell{}) continue;
            started_ = true;
            startRow_ = row;
            startColumn_ = column;
            return;
        }
    }
}

// What the row should show: the model's cells, except where the program has not written
// and the terminal still shows what it had before, which stays.
TerminalRenderer::Row TerminalRenderer::wantedRow(const console::Cell* cells, int row) const {
    Row wanted;
    for (std::size_t at = 0; at < wanted.size(); ++at) wanted[at] = appearanceOf(cells[at]);
    if (rowKnown(row)) return wanted;
    int lastWritten = viewport_.visibleColumns();
    while (lastWritten > 0 && cells[lastWritten - 1] == console::Cell{}) --lastWritten;
    const Row& showing = shown(row);
    for (int column = 1; column <= console::Screen::COLUMNS; ++column) {
        const auto at = static_cast<std::size_t>(column - 1);
        if (!showing[at].known() && cells[at] == console::Cell{} &&
            (!started_ || column > lastWritten || row < startRow_ ||
             (row == startRow_ && column < startColumn_)))
            wanted[at] = showing[at];
    }
    return wanted;
}

// Whether the terminal shows only cells the program knows in the row, as far as the
// model's columns reach: an erase there removes nothing of what was before.
bool TerminalRenderer::rowKnown(int row) const {
    const Row& showing = shown(row);
    return std::all_of(showing.begin(), showing.begin() + viewport_.visibleColumns(),
                       [](const Appearance& look) { return look.known(); });
}

// Draws the row's cells that differ from what the terminal shows; or, where the program
// owns the row whole, erases it first in the background of most of the blanks to draw,
// from the first change to the end (ESC [ K) or from its start to the last such blank
// (ESC [ 1 K, so that the cells after it keep their colour), whichever is shortest.
void TerminalRenderer::drawRow(int row, const Row& wanted, const console::Cell* cells,
                               std::string& out) {
    const int columns = viewport_.visibleColumns();
    int first = 1;
    while (first <= columns && shown(row)[static_cast<std::size_t>(first - 1)] ==
                                   wanted[static_cast<std::size_t>(first - 1)])
        ++first;
    if (first > columns) return;
    const Way asItIs = [&](std::string& o) { drawCells(row, wanted, cells, first, false, o); };
    std::array<int, 8> blanks{};
    for (int column = first; column <= columns; ++column) {
        const auto at = static_cast<std::size_t>(column - 1);
        if (wanted[at].blank() && !(wanted[at] == shown(row)[at]))
            ++blanks[static_cast<std::size_t>(wanted[at].background)];
    }
    const auto most = std::max_element(
        blanks.begin(), sequences_.erasesInColour() ? blanks.end() : blanks.begin() + 1);
    // Beyond the model's columns an erase would take what the terminal shows there.
    if (*most == 0 || viewport_.columns > console::Screen::COLUMNS || !rowKnown(row)) {
        asItIs(out);
        return;
    }
    const int background = static_cast<int>(most - blanks.begin());
    int lastBlank = columns;
    while (!(wanted[static_cast<std::size_t>(lastBlank - 1)] == blankIn(background))) --lastBlank;
    std::vector<Way> ways{asItIs};
    if (canErase(sequences_.eraseToEndOfRow(), background))
        ways.push_back([&](std::string& o) {
            eraseInRow(row, Erase::ToTheEnd, background, first, cells, o);
            drawCells(row, wanted, cells, first, false, o);
        });
    if (canErase(sequences_.eraseToStartOfRow(), background))
        ways.push_back([&](std::string& o) {
            eraseInRow(row, Erase::FromTheStart, background, lastBlank, cells, o);
            drawCells(row, wanted, cells, 1, false, o);
        });
    drawShortest(row, ways, out);
}

// The row's cells from `from` on that differ from what the terminal shows, left to
// right; once only the row's trailing blanks of one background are left to draw, those
// written or erased at once to the end, whichever is shorter.
void TerminalRenderer::drawCells(int row, const Row& wanted, const console::Cell* cells, int from,
                                 bool endWeighed, std::string& out) {
    const int columns = viewport_.visibleColumns();
    const Appearance end = wanted[static_cast<std::size_t>(columns - 1)];
    int blanksFrom = columns + 1;
    if (end.blank() && end.known())
        while (blanksFrom > 1 && wanted[static_cast<std::size_t>(blanksFrom - 2)] == end)
            --blanksFrom;
    for (int column = from; column <= columns; ++column) {
        const auto at = static_cast<std::size_t>(column - 1);
        if (shown(row)[at] == wanted[at]) continue;
        if (column >= blanksFrom && !endWeighed &&
            canErase(sequences_.eraseToEndOfRow(), end.background) && rowKnown(row)) {
            const std::vector<Way> ways{
                [&](std::string& o) { drawCells(row, wanted, cells, column, true, o); },
                [&](std::string& o) {
                    eraseInRow(row, Erase::ToTheEnd, end.background, column, cells, o);
                }};
            drawShortest(row, ways, out);
            return;
        }
        moveTo(row, column, cells, out);
        put(cells[at], row, column, out);
    }
}

// Draws each way into a scratch string from the same shadow of the row, cursor and pen,
// and keeps the shortest (the first of equals): its bytes, and what it left drawn.
void TerminalRenderer::drawShortest(int row, const std::vector<Way>& ways, std::string& out) {
    const auto now = [&] { return Stroke{shown(row), cursor_, pen_, attributesChanged_}; };
    const auto goBackTo = [&](const Stroke& stroke) {
        shown(row) = stroke.row;
        cursor_ = stroke.cursor;
        pen_ = stroke.pen;
        attributesChanged_ = stroke.attributesChanged;
    };
    const Stroke before = now();
    std::optional<Stroke> best;
    std::string bestBytes;
    for (const Way& way : ways) {
        goBackTo(before);
        std::string scratch;
        way(scratch);
        if (best && scratch.size() >= bestBytes.size()) continue;
        best = now();
        bestBytes = std::move(scratch);
    }
    goBackTo(*best);
    out += bestBytes;
}

// ESC [ K from `column` to the end of the row, or ESC [ 1 K from its start to `column`.
void TerminalRenderer::eraseInRow(int row, Erase erase, int background, int column,
                                  const console::Cell* cells, std::string& out) {
    moveTo(row, column, cells, out);
    if (sequences_.erasesInColour()) useBlankPen(background, out);
    if (erase == Erase::ToTheEnd) {
        out += sequences_.eraseToEndOfRow();
        markErased(row, column, console::Screen::COLUMNS);
    } else {
        out += sequences_.eraseToStartOfRow();
        markErased(row, 1, column);
    }
}

// Moves the cursor to a cell of the row whose model cells are `cells`. Writing over
// cells that already show what the model holds moves it too: from the column the cursor
// is in, or from column 1 of the target row after a CR or LF, where that is shorter.
void TerminalRenderer::moveTo(int row, int column, const console::Cell* cells, std::string& out) {
    if (cursor_.isAt(row, column)) return;
    std::string best = shortestMove(cursor_, row, column, viewport_, sequences_);
    for (const int from : {cursor_.known && !cursor_.atEdge ? cursor_.column : column, 1}) {
        if (from >= column || column - from >= static_cast<int>(best.size())) continue;
        std::string over = shortestMove(cursor_, row, from, viewport_, sequences_);
        bool alike = true;
        for (int c = from; c < column && alike && over.size() < best.size(); ++c) {
            const Appearance look = appearanceOf(cells[c - 1]);
            alike = shown(row)[static_cast<std::size_t>(c - 1)] == look && penDraws(look);
            over += codeset_.cell(cells[c - 1].character);
        }
        if (alike && over.size() < best.size()) best = std::move(over);
    }
    out += best;
    cursor_.placeAt(row, column);
}

void TerminalRenderer::usePen(const console::Cell& cell, std::string& out) {
    const std::size_t before = out.size();
    sequences_.usePenFor(cell, pen_, out);
    attributesChanged_ = attributesChanged_ || out.size() != before;
}

void TerminalRenderer::useBlankPen(int background, std::string& out) {
    usePen(console::Cell{' ', console::Attribute{7, static_cast<std::uint8_t>(background), false}},
           out);
}

void TerminalRenderer::put(const console::Cell& cell, int row, int column, std::string& out) {
    usePen(cell, out);  // nothing where the pen draws the cell already
    out += codeset_.cell(cell.character);
    shown(row)[static_cast<std::size_t>(column - 1)] = drawnWith(cell.character, pen_.pen);
    // With autowrap off the cursor stays on the terminal's last column, or stands just
    // past it on some terminals: the column is not known for sure there.
    cursor_.column = std::min(column + 1, viewport_.columns);
    cursor_.atEdge = column >= viewport_.columns;
    // Where the terminal wraps at once, the last column left alone, the cursor has moved
    // on to that column (or, one column wide, to the next row): the next move is absolute.
    if (cursor_.atEdge && wrapsAtOnce_) {
        cursor_.known = false;
        cursor_.atEdge = false;
    }
}

// An erase leaves blanks in the pen's background where the terminal erases in colour,
// elsewhere in the default one.
void TerminalRenderer::markErased(int row, int fromColumn, int toColumn) {
    const Appearance erased = blankIn(sequences_.erasesInColour() ? pen_.pen.background : 0);
    Row& cells = shown(row);
    std::fill(cells.begin() + fromColumn - 1, cells.begin() + toColumn, erased);
}

// The background most of the model's blanks have in the rows, so that the rows scrolled
// in leave as few of them as possible to be drawn.
int TerminalRenderer::commonBackground(const console::Screen& screen, int fromRow,
                                       int toRow) const {
    std::array<int, 8> count{};
    for (int row = fromRow; row <= toRow; ++row) {
        for (int column = 1; column <= viewport_.visibleColumns(); ++column) {
            const console::Cell& cell = screen.cell(row, column);
            if (console::isBlank(cell.character))
                ++count[static_cast<std::size_t>(sequences_.backgroundOf(cell))];
        }
    }
    const auto most = std::max_element(count.begin(), count.end());
    if (*most == 0 && pen_.pen.background != Pen::UNKNOWN) return pen_.pen.background;
    return static_cast<int>(most - count.begin());
}

std::string TerminalRenderer::restoreSequence() const {
    if (!everSetUp_) return {};
    // Only what the program changed, and nothing of what it never touched (the cursor's
    // visibility, the keypad's mode).
    std::string sequence;
    if (attributesChanged_) sequence += sequences_.attributesReset();
    if (scrollRegionSet_) sequence += sequences_.wholeScreenScrolls(viewport_.rows);
    if (autowrapChanged_) sequence += sequences_.autowrapOn();

    // The last row that shows something of the program: a character, a coloured
    // background, or the cursor standing after text.
    int lastRow = viewport_.firstShownRow() - 1;
    for (int row = viewport_.lastShownRow(); row > lastRow; --row) {
        const Row& looks = shown(row);
        if (std::any_of(looks.begin(), looks.begin() + viewport_.visibleColumns(),
                        [](const Appearance& look) {
                            return look.known() && (!look.blank() || look.background > 0);
                        }))
            lastRow = row;
    }
    if (cursor_.known)
        lastRow = std::max(lastRow, cursor_.column > 1 ? cursor_.row : cursor_.row - 1);
    const int target = lastRow + 1 + viewport_.rowOffset;  // a terminal row
    if (target <= viewport_.rows) return sequence + sequences_.cursorTo(target, 1);
    // Below the terminal's last row: the whole screen scrolls up to make room.
    return sequence + sequences_.cursorTo(viewport_.rows, 1) +
           std::string(static_cast<std::size_t>(target - viewport_.rows),
                       TerminalSequences::LINE_FEED);
}

}  // namespace terminal
