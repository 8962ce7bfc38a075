// The frame diff: what the terminal shows against what the model holds. The sequences
// it sends are built in terminal_sequences.cpp, the cursor moves in terminal_cursor.cpp,
// and where the model lies on the terminal in terminal_viewport.cpp.
#include "terminal/terminal_renderer.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace terminal {

namespace {

bool wrapsAtOnce(const TerminalCapabilities& can) {
    return can.autowrapOff.empty() && can.autoMargins && !can.newlineGlitch;
}

}  // namespace

TerminalRenderer::TerminalRenderer(int terminalRows, int terminalColumns,
                                   TerminalCapabilities capabilities, Codeset codeset)
    : sequences_(std::move(capabilities)),
      viewport_{std::max(terminalRows, 1), usableColumns(terminalColumns), 0},
      wrapsAtOnce_(wrapsAtOnce(sequences_.capabilities())),
      leastMoveRight_(sequences_.leastMoveRight()) {
    for (int character = 0; character < 256; ++character)
        glyphs_[static_cast<std::size_t>(character)] =
            codeset.cell(static_cast<std::uint8_t>(character));
    for (std::size_t index = 0; index < colours_.size(); ++index) {
        const console::Cell cell{
            'x', console::Attribute{static_cast<std::uint8_t>(index & 15),
                                    static_cast<std::uint8_t>(index >> 4 & 7), (index & 128) != 0}};
        colours_[index] = Appearance{0, sequences_.foregroundOf(cell),
                                     sequences_.backgroundOf(cell), sequences_.blinkOf(cell)};
    }
    for (std::size_t background = 0; background < blanks_.size(); ++background)
        blanks_[background] = blankIn(sequences_.backgroundOf(console::Cell{
            ' ', console::Attribute{7, static_cast<std::uint8_t>(background), false}}));
}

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
    forgetDrawnRows();
}

void TerminalRenderer::resize(int terminalRows, int terminalColumns) {
    viewport_.rows = std::max(terminalRows, 1);
    viewport_.columns = usableColumns(terminalColumns);
    viewport_.rowOffset = viewport_.offsetLimit(viewport_.rowOffset);
    repaint();
}

void TerminalRenderer::repaint() {
    forgetDrawnRows();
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

    if (drawAll) {
        eraseScreen(screen, out);
    } else {
        followScrolls(screen, offsetBefore - viewport_.rowOffset, out);
        if (!started_) findStart(screen);
    }
    scrollsSeen_ = screen.scrollCount();
    clearsSeen_ = screen.clearCount();
    drawAllNext_ = false;

    for (int row = viewport_.firstShownRow(); row <= viewport_.lastShownRow(); ++row) {
        const auto index = static_cast<std::size_t>(row - 1);
        // A row drawn before and still shown so has changed at most from the first to
        // the last cell the model changed since.
        const auto& cells = screen.rowCells(row);
        int from = 1;
        int to = console::Screen::COLUMNS;
        if (drawnRowValid_[index]) {
            const auto& drawn = drawnRows_[index];
            if (std::memcmp(cells.data(), drawn.data(), sizeof(cells)) == 0) continue;
            const auto same = [&](int column) {
                const auto at = static_cast<std::size_t>(column - 1);
                return std::bit_cast<std::uint32_t>(cells[at]) ==
                       std::bit_cast<std::uint32_t>(drawn[at]);
            };
            while (same(from)) ++from;
            while (same(to)) --to;
        }
        drawRow(screen, row, from, to, out);
        drawnRows_[index] = cells;
        drawnRowValid_[index] = true;
    }
    erasedThisFrame_ = false;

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

// Nothing the terminal showed may stay: the screen is erased in the background that
// leaves the least to draw after it (each is tried: this is rare), or, where the
// terminal cannot erase, every cell is written.
void TerminalRenderer::eraseScreen(const console::Screen& screen, std::string& out) {
    started_ = true;
    startRow_ = 1;
    startColumn_ = 1;
    forgetDrawnRows();
    const int first = viewport_.firstShownRow();
    const int last = viewport_.lastShownRow();
    if (!canErase(sequences_.eraseToEndOfScreen(), 0)) {
        for (int row = first; row <= last; ++row) shown(row).fill(drawnWith('?', Pen{}));
        return;
    }
    // What the rows should show once erased (every cell then known), and how many
    // blanks of each background they hold: those are worth erasing in, the most common
    // first, so that the others are given up soon.
    std::array<Row, console::Screen::ROWS>& wanted = wantedRows_;
    std::array<int, 8> blanks{};
    for (int row = first; row <= last; ++row) {
        Row& rowWanted = wanted[static_cast<std::size_t>(row - 1)];
        rowWanted = appearancesOf(&screen.cell(row, 1));
        for (int column = 1; column <= viewport_.visibleColumns(); ++column) {
            const Appearance& look = rowWanted[static_cast<std::size_t>(column - 1)];
            if (look.blank()) ++blanks[static_cast<std::size_t>(look.background)];
        }
    }
    std::array<int, 8> order{0, 1, 2, 3, 4, 5, 6, 7};
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return blanks[static_cast<std::size_t>(a)] > blanks[static_cast<std::size_t>(b)];
    });
    int best = 0;
    int bestBytes = -1;
    const bool erasable = viewport_.columns <= console::Screen::COLUMNS;
    Row erasedRow;
    for (const int background : order) {
        // Black always (it is the only one without background colour erase).
        if (background != 0 &&
            (!sequences_.erasesInColour() || blanks[static_cast<std::size_t>(background)] == 0))
            continue;
        erasedRow.fill(blanks_[static_cast<std::size_t>(background)]);
        Appearance pen = blankIn(background);
        std::array<RowPlan, console::Screen::ROWS> plans{};
        int bytes = 0;
        for (int row = first; row <= last && (bestBytes < 0 || bytes < bestBytes); ++row) {
            const auto index = static_cast<std::size_t>(row - 1);
            plans[index] =
                cheapestPlan(erasedRow, wanted[index], &screen.cell(row, 1), erasable, true, pen);
            bytes += plans[index].bytes;
        }
        if (bestBytes < 0 || bytes < bestBytes) {
            best = background;
            bestBytes = bytes;
            erasedPlans_ = plans;
        }
    }
    erasedThisFrame_ = true;
    appendShortestMove(out, cursor_, first, 1, viewport_, sequences_);
    cursor_.placeAt(first, 1);
    if (sequences_.erasesInColour()) useBlankPen(best, out);
    out += sequences_.eraseToEndOfScreen();
    for (int row = first; row <= last; ++row) markErased(row, 1, console::Screen::COLUMNS);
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
    if (viewport_.regionBottom() != 0 && regionSent_ == 0) {
        forgetDrawnRows();
        return;
    }
    const int bottom = viewport_.scrollBottom();
    const int regionRows = std::min(viewport_.rows, console::Screen::TEXT_ROWS);
    const int lines = static_cast<int>(
        std::min<std::uint64_t>(scrolls + static_cast<std::uint64_t>(windowDown), regionRows));
    appendShortestMove(out, cursor_, bottom, 1, viewport_, sequences_);
    cursor_.placeAt(bottom, 1);
    if (sequences_.erasesInColour())
        useBlankPen(commonBackground(screen, bottom - lines + 1, bottom), out);
    out.append(static_cast<std::size_t>(lines), TerminalSequences::LINE_FEED);
    // Only the screen's own scrolls move its rows; the rows that came into sight at the
    // terminal's bottom are blank there.
    const int moved =
        static_cast<int>(std::min<std::uint64_t>(scrolls, console::Screen::TEXT_ROWS));
    const auto text = static_cast<std::ptrdiff_t>(console::Screen::TEXT_ROWS);
    startRow_ -= moved;
    std::move(shown_.begin() + moved, shown_.begin() + text, shown_.begin());
    for (int row = bottom - lines + 1; row <= bottom; ++row)
        markErased(row, 1, console::Screen::COLUMNS);
    // Where the terminal's text rows scrolled exactly as the model's, a row drawn before
    // still shows what it was drawn with, one place up for each scroll.
    if (windowDown != 0 || bottom != console::Screen::TEXT_ROWS || lines != moved) {
        forgetDrawnRows();
        return;
    }
    std::move(drawnRows_.begin() + moved, drawnRows_.begin() + text, drawnRows_.begin());
    std::move(drawnRowValid_.begin() + moved, drawnRowValid_.begin() + text,
              drawnRowValid_.begin());
    std::fill(drawnRowValid_.begin() + text - moved, drawnRowValid_.begin() + text, false);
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
            forgetDrawnRows();  // what counts as written has changed
            break;
        }
    }
}

// Draws the row's cells that differ from what the terminal shows, in the cheapest way
// (cheapestPlan), left to right, the rest of the row erased once only blanks of one
// background are left and that pays.
void TerminalRenderer::drawRow(const console::Screen& screen, int row, int from, int to,
                               std::string& out) {
    const console::Cell* cells = &screen.cell(row, 1);
    // Outside the cells changed the row shows the model already, where the program owns
    // it whole (elsewhere a cell written further on makes the blanks before it written).
    const bool narrowed = (from > 1 || to < console::Screen::COLUMNS) && rowKnown(shown(row));
    const auto index = static_cast<std::size_t>(row - 1);
    Row& wanted = wantedRows_[index];
    if (erasedThisFrame_) {
        // worked out by eraseScreen
    } else if (narrowed) {
        wanted = shown(row);
        for (int column = from; column <= to; ++column)
            wanted[static_cast<std::size_t>(column - 1)] = appearanceOf(cells[column - 1]);
    } else {
        from = 1;
        wanted = wantedRow(screen, row, shown(row));
    }
    // Too few cells changed for a row erase to pay: drawn as they are.
    Appearance pen = drawnWith('x', pen_.pen);
    const RowPlan plan =
        erasedThisFrame_ ? erasedPlans_[index]
        : narrowed && to - from + 1 < CELLS_WORTH_A_ROW_ERASE
            ? RowPlan{}
            : cheapestPlan(shown(row), wanted, cells, viewport_.columns <= console::Screen::COLUMNS,
                           false, pen);
    if (plan.erase != RowPlan::Erase::None)
        eraseInRow(row, plan.erase, plan.background, plan.column, cells, out);
    // An erase from the start of the row may have erased cells before those changed.
    if (plan.erase == RowPlan::Erase::FromTheStart) from = 1;
    const int columns = viewport_.visibleColumns();
    const int blanksFrom = trailingBlanksFrom(wanted);
    const Row& showing = shown(row);
    for (int column = firstDifference(showing, wanted, from, columns); column <= columns;
         column = firstDifference(showing, wanted, column + 1, columns)) {
        const auto at = static_cast<std::size_t>(column - 1);
        if (column >= blanksFrom && endWorthErasing(showing, wanted, column)) {
            eraseInRow(row, RowPlan::Erase::ToTheEnd, wanted[at].background, column, cells, out);
            return;
        }
        moveTo(row, column, cells, out);
        put(cells[at], row, column, out);
        // The rest of a run of text the pen draws already: only the bytes of each
        // character, the cursor following. The terminal's last column and the row's
        // trailing blanks go the whole way above.
        const int runEnd = std::min({columns, blanksFrom - 1, viewport_.columns - 1});
        while (column < runEnd && pen_.reset) {
            const auto next = static_cast<std::size_t>(column);
            if (showing[next] == wanted[next] || !drawsAlike(pen_.pen, wanted[next])) break;
            appendGlyph(cells[next].character, out);
            shown(row)[next] = wanted[next];
            ++column;
            cursor_.column = column + 1;
        }
    }
}

// ESC [ K from `column` to the end of the row, or ESC [ 1 K from its start to `column`.
void TerminalRenderer::eraseInRow(int row, RowPlan::Erase erase, int background, int column,
                                  const console::Cell* cells, std::string& out) {
    moveTo(row, column, cells, out);
    if (sequences_.erasesInColour()) useBlankPen(background, out);
    if (erase == RowPlan::Erase::ToTheEnd) {
        out += sequences_.eraseToEndOfRow();
        markErased(row, column, console::Screen::COLUMNS);
    } else {
        out += sequences_.eraseToStartOfRow();
        markErased(row, 1, column);
    }
}

// Moves the cursor to a cell of the row whose model cells are `cells`. Writing over
// cells that already show what the model holds moves it too: from the column the cursor
// is in, or from column 1 of the target row after a CR or LF, when those bytes and the
// move before them are fewer than the move alone.
void TerminalRenderer::moveTo(int row, int column, const console::Cell* cells, std::string& out) {
    if (cursor_.isAt(row, column)) return;
    const moves::Choice direct = moves::shortestWay(cursor_, row, column, viewport_, sequences_);
    int best = direct.length;
    int rewriteFrom = 0;
    moves::Choice rewriteMove = direct;
    const int froms[] = {cursor_.known && !cursor_.atEdge ? cursor_.column : column, 1};
    for (const int from : froms) {
        if (from >= column || column - from >= best) continue;
        const moves::Choice toFrom =
            cursor_.isAt(row, from) ? moves::Choice{moves::Way::RowsThenAcross, 0}
                                    : moves::shortestWay(cursor_, row, from, viewport_, sequences_);
        int candidate = toFrom.length;
        for (int c = from; c < column && candidate < best; ++c) {
            const Appearance look = appearanceOf(cells[c - 1]);
            if (!(shown(row)[static_cast<std::size_t>(c - 1)] == look) ||
                !drawsAlike(pen_.pen, look)) {
                candidate = best;
                break;
            }
            candidate += glyphBytes(cells[c - 1].character);
        }
        if (candidate < best) {
            best = candidate;
            rewriteFrom = from;
            rewriteMove = toFrom;
        }
    }
    if (rewriteFrom == 0) {
        appendMove(out, cursor_, row, column, direct.way, viewport_, sequences_);
    } else {
        if (!cursor_.isAt(row, rewriteFrom))
            appendMove(out, cursor_, row, rewriteFrom, rewriteMove.way, viewport_, sequences_);
        for (int c = rewriteFrom; c < column; ++c) out += glyphs_[cells[c - 1].character];
    }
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
    // A pen that draws the cell already sends nothing.
    if (!pen_.reset || !drawsAlike(pen_.pen, appearanceOf(cell))) usePen(cell, out);
    appendGlyph(cell.character, out);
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
    Row blackRow;
    blackRow.fill(blankIn(0));
    for (int row = viewport_.lastShownRow(); row > lastRow; --row) {
        const Row& looks = shown(row);
        // Mostly a row below the program's shows black blanks only.
        if (firstDifference(looks, blackRow, 1, viewport_.visibleColumns()) >
            viewport_.visibleColumns())
            continue;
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
