// The frame diff: what the terminal shows against what the model holds. The sequences
// it sends are built in terminal_sequences.cpp, the cursor moves in terminal_cursor.cpp,
// and where the model lies on the terminal in terminal_viewport.cpp.
#include "bench/renderer_copy/described_renderer.h"

#include <algorithm>

#include "bench/renderer_copy/cheapest_way.h"
#include "terminal/cp437.h"

namespace described_copy {

using terminal::cp437ToUtf8;
using terminal::shortestMove;

namespace {

// One ESC [ K costs three bytes, one blank one byte: erasing the rest of a row pays
// from four cells on.
constexpr int CELLS_WORTH_AN_ERASE = 4;

// Below this many blanks to colour in a row, erasing the row first is not even tried.
constexpr int CELLS_WORTH_A_ROW_ERASE = 8;

}  // namespace

// A blank shows only its background, so any pen of that background draws it.
bool TerminalRenderer::drawsAlike(const Pen& pen, const console::Cell& cell) const {
    if (isBlank(cell.character)) return pen.background == sequences_.backgroundOf(cell);
    return pen.foreground == sequences_.foregroundOf(cell) &&
           pen.background == sequences_.backgroundOf(cell) && pen.blink == sequences_.blinkOf(cell);
}

bool TerminalRenderer::looksAlike(const ShownCell& now, const console::Cell& cell) const {
    if (!now.known || isBlank(now.character) != isBlank(cell.character)) return false;
    if (!isBlank(cell.character) && now.character != cell.character) return false;
    return drawsAlike(now.pen, cell);
}

TerminalRenderer::TerminalRenderer(int terminalRows, int terminalColumns,
                                   TerminalCapabilities capabilities)
    : sequences_(std::move(capabilities)),
      viewport_{std::max(terminalRows, 1), usableColumns(terminalColumns), 0} {}

// Where autowrap stays on and a character in the last column moves the cursor on at
// once (no xenl), the last column is left alone.
int TerminalRenderer::usableColumns(int terminalColumns) const {
    const TerminalCapabilities& can = sequences_.capabilities();
    const bool wrapsAtOnce = can.autowrapOff.empty() && can.autoMargins && !can.newlineGlitch;
    return std::max(wrapsAtOnce ? terminalColumns - 1 : terminalColumns, 1);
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

Pen TerminalRenderer::erasedPen() const {
    if (sequences_.erasesInColour()) return shown_.pen.pen;
    return Pen{Pen::UNKNOWN, 0, Pen::UNKNOWN};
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
    repaintAll_ = true;
    terminalSetUp_ = false;
    shown_.cursor.known = false;
    shown_.pen = PenInUse{};
}

void TerminalRenderer::render(const console::Screen& screen, std::string& out) {
    const int wanted = viewport_.offsetShowing(screen.cursorRow());
    const bool drawAll =
        repaintAll_ || screen.clearCount() != clearsSeen_ || wanted > viewport_.rowOffset;
    const int offsetBefore = viewport_.rowOffset;
    if (drawAll) {
        // Drawn whole: at the top of a tall terminal; on a short one, the window that
        // holds the cursor, from the top if it can.
        viewport_.rowOffset = 0;
        viewport_.rowOffset = viewport_.offsetShowing(screen.cursorRow());
    } else {
        viewport_.rowOffset = wanted;
    }
    const int windowDown = drawAll ? 0 : offsetBefore - viewport_.rowOffset;
    shown_.cursor.row += offsetBefore - viewport_.rowOffset;  // the same terminal row
    if (!terminalSetUp_ || regionSent_ != regionWanted()) setUpTerminal(out);
    if (drawAll) {
        out += drawWhole(screen);
        return;
    }
    followScrolls(screen, windowDown, out);
    if (!started_) findStart(screen);
    drawFrame(screen, out);
}

// The erase may take any background the screen's blanks have; the one that leaves the
// fewest bytes to draw after it wins (on the results screen, black keeps column 80 right
// beside the coloured table lines).
std::string TerminalRenderer::drawWhole(const console::Screen& screen) {
    started_ = true;
    startRow_ = 1;
    startColumn_ = 1;
    const std::vector<int> backgrounds = backgroundsOfBlanks(screen);
    return cheapestWay(
        static_cast<int>(backgrounds.size()), [this] { return shown_; },
        [this](const Shown& saved) { shown_ = saved; },
        [&](int way, std::string& frame) {
            eraseAll(backgrounds[static_cast<std::size_t>(way)], frame);
            drawFrame(screen, frame);
        });
}

void TerminalRenderer::drawFrame(const console::Screen& screen, std::string& out) {
    scrollsSeen_ = screen.scrollCount();
    clearsSeen_ = screen.clearCount();
    repaintAll_ = false;

    drawChanges(screen, out);
    const int cursorRow =
        std::clamp(screen.cursorRow(), viewport_.firstShownRow(), viewport_.lastShownRow());
    // In the pending-wrap state the cursor shows on the last character written.
    const int cursorColumn =
        std::min({screen.cursorColumn(), console::Screen::COLUMNS, viewport_.visibleColumns()});
    // Right after a character in the terminal's last column the cursor shows on it
    // already, and the next move starts from a known place anyway.
    if (shown_.cursor.atEdge && shown_.cursor.row == cursorRow && cursorColumn == viewport_.columns)
        return;
    moveTo(screen, cursorRow, cursorColumn, out);
}

// The backgrounds of the blanks the terminal shows of the screen, the most common first;
// the common one alone when there is no blank.
std::vector<int> TerminalRenderer::backgroundsOfBlanks(const console::Screen& screen) const {
    if (!sequences_.erasesInColour()) return {0};
    std::vector<int> found;
    for (int row = viewport_.firstShownRow(); row <= viewport_.lastShownRow(); ++row) {
        for (int column = 1; column <= viewport_.visibleColumns(); ++column) {
            const console::Cell& cell = screen.cell(row, column);
            if (!isBlank(cell.character)) continue;
            if (std::find(found.begin(), found.end(), sequences_.backgroundOf(cell)) == found.end())
                found.push_back(sequences_.backgroundOf(cell));
        }
    }
    const int common =
        commonBackground(screen, viewport_.firstShownRow(), 1, viewport_.lastShownRow());
    std::erase(found, common);
    found.insert(found.begin(), common);
    return found;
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
    shown_.cursor.placeAt(1 - viewport_.rowOffset, 1);
    shown_.cursor.known = viewport_.rowOffset <= 0;
}

// A cleared screen or a repaint: nothing the terminal shows can stay.
void TerminalRenderer::eraseAll(int background, std::string& out) {
    if (!canErase(sequences_.eraseToEndOfScreen(), background)) {
        // Every cell is written instead.
        for (auto& row : shown_.cells) row.fill(ShownCell{true, '?', Pen{}});
        return;
    }
    out += shortestMove(shown_.cursor, viewport_.firstShownRow(), 1, viewport_, sequences_);
    shown_.cursor.placeAt(viewport_.firstShownRow(), 1);
    if (sequences_.erasesInColour()) useBlankPen(background, out);
    out += sequences_.eraseToEndOfScreen();
    for (int row = viewport_.firstShownRow(); row <= viewport_.lastShownRow(); ++row)
        markErased(row, 1, console::Screen::COLUMNS);
}

// The text area scrolled n times since the last render, and on a short terminal its
// window moved down `windowDown` rows: the terminal's rows scroll alike, so that what
// they show moves with the model instead of being drawn again.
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
    out += shortestMove(shown_.cursor, bottom, 1, viewport_, sequences_);
    shown_.cursor.placeAt(bottom, 1);
    if (sequences_.erasesInColour())
        useBlankPen(commonBackground(screen, bottom - lines + 1, 1, bottom), out);
    out.append(static_cast<std::size_t>(lines), TerminalSequences::LINE_FEED);
    // Only the screen's own scrolls move its rows; the rows that came into sight at the
    // terminal's bottom are blank there.
    const int moved =
        static_cast<int>(std::min<std::uint64_t>(scrolls, console::Screen::TEXT_ROWS));
    startRow_ -= moved;
    std::move(shown_.cells.begin() + moved, shown_.cells.begin() + console::Screen::TEXT_ROWS,
              shown_.cells.begin());
    for (int row = bottom - lines + 1; row <= bottom; ++row)
        markErased(row, 1, console::Screen::COLUMNS);
}

void TerminalRenderer::drawChanges(const console::Screen& screen, std::string& out) {
    for (int row = viewport_.firstShownRow(); row <= viewport_.lastShownRow(); ++row) {
        bool changed = false;
        const int background = backgroundWorthErasing(screen, row, changed);
        if (!changed) continue;
        if (background == Pen::UNKNOWN) {
            drawRow(screen, row, out);
            continue;
        }
        // Drawn as it is, or erased to the end or from the start first.
        const auto index = static_cast<std::size_t>(row - 1);
        std::vector<RowErase> erases;
        if (canErase(sequences_.eraseToEndOfRow(), background))
            erases.push_back(RowErase::ToTheEnd);
        if (canErase(sequences_.eraseToStartOfRow(), background))
            erases.push_back(RowErase::FromTheStart);
        out += cheapestWay(
            1 + static_cast<int>(erases.size()),
            [&] {
                return ShownForRow{shown_.cells[index], shown_.cursor, shown_.pen};
            },
            [&](const ShownForRow& saved) {
                shown_.cells[index] = saved.cells;
                shown_.cursor = saved.cursor;
                shown_.pen = saved.pen;
            },
            [&](int way, std::string& bytes) {
                if (way == 0)
                    drawRow(screen, row, bytes);
                else
                    eraseRowThenDraw(screen, row, background,
                                     erases[static_cast<std::size_t>(way - 1)], bytes);
            });
    }
}

// The program writes forward from where the terminal's cursor stood: a cell it has
// written lies after that start and, in its row, before the last cell that differs from
// a cell never written. The others keep what the terminal showed before the program.
void TerminalRenderer::findStart(const console::Screen& screen) {
    for (int row = 1; row <= console::Screen::TEXT_ROWS && !started_; ++row) {
        for (int column = 1; column <= console::Screen::COLUMNS; ++column) {
            if (screen.cell(row, column) == console::Cell{}) continue;
            started_ = true;
            startRow_ = row;
            startColumn_ = column;
            break;
        }
    }
}

int TerminalRenderer::lastWrittenColumn(const console::Screen& screen, int row) const {
    for (int column = viewport_.visibleColumns(); column >= 1; --column)
        if (screen.cell(row, column) != console::Cell{}) return column;
    return 0;
}

bool TerminalRenderer::leftAsItWas(const ShownCell& now, const console::Cell& cell, int row,
                                   int column, int lastWritten) const {
    if (now.known || cell != console::Cell{}) return false;
    if (!started_ || column > lastWritten) return true;
    return row < startRow_ || (row == startRow_ && column < startColumn_);
}

void TerminalRenderer::drawRow(const console::Screen& screen, int row, std::string& out) {
    const int lastWritten = lastWrittenColumn(screen, row);
    for (int column = 1; column <= viewport_.visibleColumns(); ++column) {
        const console::Cell& cell = screen.cell(row, column);
        const ShownCell& now = shown(row, column);
        // Where the program has not written, what the terminal showed before stays.
        if (leftAsItWas(now, cell, row, column, lastWritten)) continue;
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
    bool owned = viewport_.columns <= console::Screen::COLUMNS;
    const int lastWritten = lastWrittenColumn(screen, row);
    for (int column = 1; column <= viewport_.visibleColumns(); ++column) {
        const console::Cell& cell = screen.cell(row, column);
        const ShownCell& now = shown(row, column);
        if (!now.known) owned = false;
        // Where the program has not written, what the terminal showed before stays.
        if (leftAsItWas(now, cell, row, column, lastWritten) || looksAlike(now, cell)) continue;
        changed = true;
        if (isBlank(cell.character))
            ++count[static_cast<std::size_t>(sequences_.backgroundOf(cell))];
    }
    // Without background colour erase only the default background is erased.
    const auto end = sequences_.erasesInColour() ? count.end() : count.begin() + 1;
    const auto most = std::max_element(count.begin(), end);
    if (!owned || *most < CELLS_WORTH_A_ROW_ERASE) return Pen::UNKNOWN;
    return static_cast<int>(most - count.begin());
}

// ESC [ K erases from the first change to the edge; ESC [ 1 K from the start of the row
// to the last blank of that background, so that the cells after it keep their colour.
void TerminalRenderer::eraseRowThenDraw(const console::Screen& screen, int row, int background,
                                        RowErase erase, std::string& out) {
    if (erase == RowErase::ToTheEnd) {
        int first = 1;
        while (first <= viewport_.visibleColumns() &&
               looksAlike(shown(row, first), screen.cell(row, first)))
            ++first;
        moveTo(screen, row, first, out);
        if (sequences_.erasesInColour()) useBlankPen(background, out);
        out += sequences_.eraseToEndOfRow();
        markErased(row, first, console::Screen::COLUMNS);
    } else {
        int last = viewport_.visibleColumns();
        while (last > 1 && !(isBlank(screen.cell(row, last).character) &&
                             sequences_.backgroundOf(screen.cell(row, last)) == background))
            --last;
        moveTo(screen, row, last, out);
        if (sequences_.erasesInColour()) useBlankPen(background, out);
        out += sequences_.eraseToStartOfRow();
        markErased(row, 1, last);
    }
    drawRow(screen, row, out);
}

// When the model's row ends in blanks of one background and at least a few of them
// differ from what the terminal shows, one ESC [ K does them all.
bool TerminalRenderer::eraseRestOfRow(const console::Screen& screen, int row, int column,
                                      std::string& out) {
    const int last = viewport_.visibleColumns();
    const int background = sequences_.backgroundOf(screen.cell(row, column));
    int differing = 0;
    for (int c = column; c <= last; ++c) {
        const console::Cell& cell = screen.cell(row, c);
        if (!isBlank(cell.character) || sequences_.backgroundOf(cell) != background) return false;
        const ShownCell& now = shown(row, c);
        if (!isBlank(now.character) || now.pen.background != background) ++differing;
    }
    // Only on a row the program owns whole: the erase reaches the terminal's right edge.
    for (int c = 1; c <= last; ++c)
        if (!shown(row, c).known) return false;
    if (differing < CELLS_WORTH_AN_ERASE) return false;
    if (!canErase(sequences_.eraseToEndOfRow(), background)) return false;
    moveTo(screen, row, column, out);
    if (sequences_.erasesInColour()) useBlankPen(background, out);
    out += sequences_.eraseToEndOfRow();
    markErased(row, column, console::Screen::COLUMNS);
    return true;
}

// Moves the cursor. Writing over cells that already show what the model holds moves it
// too: from the column the cursor is in, or from column 1 of the target row after a CR or
// LF, when those bytes and the move before them are fewer than the move alone.
void TerminalRenderer::moveTo(const console::Screen& screen, int row, int column,
                              std::string& out) {
    TerminalCursor& cursor = shown_.cursor;
    if (cursor.isAt(row, column)) return;
    std::string best = shortestMove(cursor, row, column, viewport_, sequences_);
    int rewriteFrom = 0;
    for (int from : {cursor.known && !cursor.atEdge ? cursor.column : column, 1}) {
        if (from >= column) continue;
        std::string candidate = shortestMove(cursor, row, from, viewport_, sequences_);
        for (int c = from; c < column && candidate.size() < best.size(); ++c) {
            const console::Cell& cell = screen.cell(row, c);
            if (!looksAlike(shown(row, c), cell) || !drawsAlike(shown_.pen.pen, cell)) {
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
            shown(row, c) = ShownCell{true, screen.cell(row, c).character, shown_.pen.pen};
    }
    out += best;
    cursor.placeAt(row, column);
}

void TerminalRenderer::useBlankPen(int background, std::string& out) {
    const std::size_t before = out.size();
    sequences_.usePenFor(
        console::Cell{' ', console::Attribute{7, static_cast<std::uint8_t>(background), false}},
        shown_.pen, out);
    attributesChanged_ = attributesChanged_ || out.size() != before;
}

void TerminalRenderer::put(const console::Cell& cell, int row, int column, std::string& out) {
    const std::size_t before = out.size();
    sequences_.usePenFor(cell, shown_.pen, out);
    attributesChanged_ = attributesChanged_ || out.size() != before;
    out += cp437ToUtf8(cell.character);
    shown(row, column) = ShownCell{true, cell.character, shown_.pen.pen};
    // With autowrap off the cursor stays on the terminal's last column, or stands just
    // past it on some terminals: the column is not known for sure there.
    shown_.cursor.column = std::min(column + 1, viewport_.columns);
    shown_.cursor.atEdge = column >= viewport_.columns;
}

void TerminalRenderer::markErased(int row, int fromColumn, int toColumn) {
    for (int column = fromColumn; column <= toColumn; ++column)
        shown(row, column) = ShownCell{true, ' ', erasedPen()};
}

// The background most of the model's blanks have in the range, so that an erase leaves
// as few of them as possible to be drawn.
int TerminalRenderer::commonBackground(const console::Screen& screen, int fromRow, int fromColumn,
                                       int toRow) const {
    std::array<int, 8> count{};
    for (int row = fromRow; row <= toRow; ++row) {
        for (int column = row == fromRow ? fromColumn : 1; column <= viewport_.visibleColumns();
             ++column) {
            const console::Cell& cell = screen.cell(row, column);
            if (isBlank(cell.character))
                ++count[static_cast<std::size_t>(sequences_.backgroundOf(cell))];
        }
    }
    const auto most = std::max_element(count.begin(), count.end());
    if (*most == 0 && shown_.pen.pen.background != Pen::UNKNOWN) return shown_.pen.pen.background;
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
    for (int row = viewport_.firstShownRow(); row <= viewport_.lastShownRow(); ++row) {
        for (int column = 1; column <= viewport_.visibleColumns(); ++column) {
            const ShownCell& cell = shown(row, column);
            if (cell.known && (!isBlank(cell.character) || cell.pen.background > 0)) lastRow = row;
        }
    }
    const TerminalCursor& cursor = shown_.cursor;
    if (cursor.known) lastRow = std::max(lastRow, cursor.column > 1 ? cursor.row : cursor.row - 1);
    const int target = lastRow + 1 + viewport_.rowOffset;  // a terminal row
    if (target <= viewport_.rows) return sequence + sequences_.cursorTo(target, 1);
    // Below the terminal's last row: the whole screen scrolls up to make room.
    return sequence + sequences_.cursorTo(viewport_.rows, 1) +
           std::string(static_cast<std::size_t>(target - viewport_.rows),
                       TerminalSequences::LINE_FEED);
}

}  // namespace described_copy
