// The frame diff: what the terminal shows against what the model holds. The sequences
// it sends are built in terminal_sequences.cpp, the cursor moves in terminal_cursor.cpp,
// and where the model lies on the terminal in terminal_viewport.cpp. Kept as it was when a
// cell's look was one word (looks_renderer.h); only its namespace differs.
#include "bench/renderer_copy/looks_renderer.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "terminal/codeset.h"

namespace looks_copy {

using terminal::appendShortestMove;
using terminal::shortestMoveLength;

namespace {

// One ESC [ K costs three bytes, one blank one byte: erasing the rest of a row pays
// from four cells on.
constexpr int CELLS_WORTH_AN_ERASE = 4;

// Below this many blanks to colour in a row, erasing the row first is not even tried.
constexpr int CELLS_WORTH_A_ROW_ERASE = 8;

bool wrapsAtOnce(const TerminalCapabilities& can) {
    return can.autowrapOff.empty() && can.autoMargins && !can.newlineGlitch;
}

// Rows of the model are compared as bytes: a cell has no padding.
static_assert(sizeof(console::Cell) == 4);

// Two cells at a time, as one word: most of a row is alike.
std::uint64_t twoCells(const console::Cell* cells) {
    std::uint64_t word;
    std::memcpy(&word, cells, sizeof(word));
    return word;
}

// The first column from `from` to `to` where the rows differ; to + 1 where none does.
int firstDifference(const console::Cell* a, const console::Cell* b, int from, int to) {
    while (from < to && twoCells(a + from - 1) == twoCells(b + from - 1)) from += 2;
    while (from <= to && a[from - 1] == b[from - 1]) ++from;
    return from;
}

// The last column from `from` to `to` where the rows differ; from - 1 where none does.
int lastDifference(const console::Cell* a, const console::Cell* b, int from, int to) {
    while (to > from && twoCells(a + to - 2) == twoCells(b + to - 2)) to -= 2;
    while (to >= from && a[to - 1] == b[to - 1]) --to;
    return to;
}

// The first column from `from` to `to` where the looks differ; to + 1 where none does.
// Two looks at a time, as one word (a look has no padding): most of a row is alike.
template <typename Look>
inline int firstDifferentLook(const Look* a, const Look* b, int from, int to) {
    static_assert(sizeof(Look) == 4);
    // Mostly the next cell differs too, within a run of text: looked at first alone.
    if (from <= to && !(a[from - 1] == b[from - 1])) return from;
    for (; from < to; from += 2) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a + from - 1, sizeof(x));
        std::memcpy(&y, b + from - 1, sizeof(y));
        if (x != y) return a[from - 1] == b[from - 1] ? from + 1 : from;
    }
    if (from == to && !(a[from - 1] == b[from - 1])) return from;
    return to + 1;
}

// A row of cells the program never wrote.
constexpr std::array<console::Cell, console::Screen::COLUMNS> UNWRITTEN_ROW{};

}  // namespace

TerminalRenderer::TerminalRenderer(int terminalRows, int terminalColumns,
                                   TerminalCapabilities capabilities)
    : sequences_(std::move(capabilities)),
      viewport_{std::max(terminalRows, 1), usableColumns(terminalColumns), 0},
      wrapsAtOnce_(wrapsAtOnce(sequences_.capabilities())),
      leastMoveRight_(sequences_.leastMoveRight()) {
    for (std::size_t index = 0; index < colourLooks_.size(); ++index) {
        const console::Cell cell{
            'x', console::Attribute{static_cast<std::uint8_t>(index & 15),
                                    static_cast<std::uint8_t>(index >> 4 & 7), (index & 128) != 0}};
        colourLooks_[index] = Look{0, sequences_.foregroundOf(cell), sequences_.backgroundOf(cell),
                                   sequences_.blinkOf(cell)};
    }
    for (std::size_t background = 0; background < blankLooks_.size(); ++background)
        blankLooks_[background] = blankLook(sequences_.backgroundOf(console::Cell{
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

Pen TerminalRenderer::erasedPen() const {
    if (sequences_.erasesInColour()) return shown_.pen.pen;
    return Pen{Pen::UNKNOWN, 0, Pen::UNKNOWN};
}

void TerminalRenderer::setRowOffset(int offset) {
    viewport_.rowOffset = viewport_.offsetLimit(offset);
    rowClean_.fill(false);
}

void TerminalRenderer::resize(int terminalRows, int terminalColumns) {
    viewport_.rows = std::max(terminalRows, 1);
    viewport_.columns = usableColumns(terminalColumns);
    viewport_.rowOffset = viewport_.offsetLimit(viewport_.rowOffset);
    shown_.rowKnown.fill(false);  // the columns looked at are others
    repaint();
}

void TerminalRenderer::repaint() {
    rowClean_.fill(false);
    repaintAll_ = true;
    terminalSetUp_ = false;
    shown_.cursor.known = false;
    shown_.pen = PenInUse{};
}

void TerminalRenderer::render(const console::Screen& screen, std::string& out) {
    // The bytes of every character, looked up once, in UTF-8: the codeset the renderer
    // it is compared with draws in unless it is given another.
    if (!glyphsKnown_) {
        shortestGlyph_ = std::numeric_limits<int>::max();
        for (int character = 0; character < 256; ++character) {
            glyphs_[static_cast<std::size_t>(character)] =
                glyphsCodeset_.cell(static_cast<std::uint8_t>(character));
            shortestGlyph_ =
                std::min(shortestGlyph_,
                         static_cast<int>(glyphs_[static_cast<std::size_t>(character)].size()));
        }
        glyphsKnown_ = true;
    }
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
    if (windowDown != 0) rowClean_.fill(false);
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
    std::string frame;
    if (backgrounds.size() == 1) {
        eraseAll(backgrounds.front(), frame);
        drawFrame(screen, frame);
        return frame;
    }
    // Each background counted, with the way it drew each row; only the cheapest (the
    // first of equals) is drawn, its rows the same ways. A background that has counted
    // as many bytes as the best one so far cannot win and is given up.
    const Shown before = shown_;
    std::size_t best = 0;
    std::size_t chosen = 0;
    RowWays chosenWays{};
    for (std::size_t way = 0; way < backgrounds.size(); ++way) {
        if (way > 0) shown_ = before;
        ByteCount count;
        RowWays ways{};
        eraseAll(backgrounds[way], count);
        drawFrame(screen, count, way == 0 ? std::numeric_limits<std::size_t>::max() : best, &ways);
        if (way == 0 || count.bytes < best) {
            best = count.bytes;
            chosen = way;
            chosenWays = ways;
        }
    }
    shown_ = before;
    frame.reserve(best);
    eraseAll(backgrounds[chosen], frame);
    drawFrame(screen, frame, std::numeric_limits<std::size_t>::max(), &chosenWays, true);
    return frame;
}

template <typename Out>
void TerminalRenderer::drawFrame(const console::Screen& screen, Out& out, std::size_t enough,
                                 RowWays* ways, bool replay) {
    scrollsSeen_ = screen.scrollCount();
    clearsSeen_ = screen.clearCount();
    repaintAll_ = false;

    if (!drawChanges(screen, out, enough, ways, replay)) return;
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
std::vector<int> TerminalRenderer::backgroundsOfBlanks(const console::Screen& screen) {
    if (!sequences_.erasesInColour()) return {0};
    // One look at every cell: the backgrounds in the order found, and how many of each.
    std::array<int, 8> count{};
    std::vector<int> found;
    for (int row = viewport_.firstShownRow(); row <= viewport_.lastShownRow(); ++row) {
        const Look* looks = looksOf(screen, row);
        for (int column = 1; column <= viewport_.visibleColumns(); ++column) {
            const Look look = looks[column - 1];
            if (!look.blank()) continue;
            const int background = look.background;
            if (count[static_cast<std::size_t>(background)]++ == 0) found.push_back(background);
        }
    }
    // The most common first (as commonBackground finds it).
    const auto most = std::max_element(count.begin(), count.end());
    const int common = *most == 0 && shown_.pen.pen.background != Pen::UNKNOWN
                           ? shown_.pen.pen.background
                           : static_cast<int>(most - count.begin());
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
template <typename Out>
void TerminalRenderer::eraseAll(int background, Out& out) {
    rowClean_.fill(false);
    if (!canErase(sequences_.eraseToEndOfScreen(), background)) {
        // Every cell is written instead.
        for (auto& row : shown_.cells) row.fill(drawnLook('?', Pen{}));
        return;
    }
    moveCursor(viewport_.firstShownRow(), 1, out);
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
    if (viewport_.regionBottom() != 0 && regionSent_ == 0) {
        rowClean_.fill(false);
        return;
    }
    const int bottom = viewport_.scrollBottom();
    const int regionRows = std::min(viewport_.rows, console::Screen::TEXT_ROWS);
    const int lines = static_cast<int>(
        std::min<std::uint64_t>(scrolls + static_cast<std::uint64_t>(windowDown), regionRows));
    appendShortestMove(out, shown_.cursor, bottom, 1, viewport_, sequences_);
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
    std::move(shown_.rowKnown.begin() + moved, shown_.rowKnown.begin() + console::Screen::TEXT_ROWS,
              shown_.rowKnown.begin());
    // The looks of the model's rows go up with them (their stamps go along: a row that
    // has changed since is looked at again).
    std::move(modelLooks_.begin() + moved, modelLooks_.begin() + console::Screen::TEXT_ROWS,
              modelLooks_.begin());
    std::move(lookStamps_.begin() + moved, lookStamps_.begin() + console::Screen::TEXT_ROWS,
              lookStamps_.begin());
    std::move(looksMade_.begin() + moved, looksMade_.begin() + console::Screen::TEXT_ROWS,
              looksMade_.begin());
    for (int row = bottom - lines + 1; row <= bottom; ++row)
        markErased(row, 1, console::Screen::COLUMNS);
    // Where the terminal's text rows scrolled exactly as the model's, a row drawn before
    // still shows what it was drawn with, one place up for each scroll: it need not be
    // looked at again until it changes. Anywhere else every row is looked at again.
    if (windowDown != 0 || bottom != console::Screen::TEXT_ROWS || lines != moved) {
        rowClean_.fill(false);
        return;
    }
    const auto text = static_cast<std::ptrdiff_t>(console::Screen::TEXT_ROWS);
    std::move(lastRows_.begin() + moved, lastRows_.begin() + text, lastRows_.begin());
    std::move(lastStamps_.begin() + moved, lastStamps_.begin() + text, lastStamps_.begin());
    std::move(rowClean_.begin() + moved, rowClean_.begin() + text, rowClean_.begin());
    std::fill(rowClean_.begin() + text - moved, rowClean_.begin() + text, false);
}

template <typename Out>
bool TerminalRenderer::drawChanges(const console::Screen& screen, Out& out, std::size_t enough,
                                   RowWays* ways, bool replay) {
    const int lastRow = viewport_.lastShownRow();
    for (int row = viewport_.firstShownRow(); row <= lastRow; ++row) {
        // A row drawn last time has changed at most where the model changed since: the
        // cells from `from` to `to`.
        const auto index = static_cast<std::size_t>(row - 1);
        const console::Cell* cells = &screen.cell(row, 1);
        if (out.size() >= enough) {
            // Given up: the rows left are taken as any way that drew them leaves them.
            for (; row <= lastRow; ++row) {
                const auto rest = static_cast<std::size_t>(row - 1);
                std::copy_n(&screen.cell(row, 1), console::Screen::COLUMNS,
                            lastRows_[rest].begin());
                rowClean_[rest] = true;
                lastStamps_[rest] = screen.rowStamp(row);
            }
            return false;
        }
        int from = 1;
        int to = viewport_.visibleColumns();
        const std::uint64_t stamp = screen.rowStamp(row);
        if (rowClean_[index]) {
            // Equal stamps mean equal cells; a row written over with what it held before
            // has a new stamp and is compared.
            if (stamp == lastStamps_[index]) continue;
            // Looks worked out for the cells last drawn need only the cells changed since.
            const bool looksOfLast = looksMade_[index] && lookStamps_[index] == lastStamps_[index];
            if (std::memcmp(cells, lastRows_[index].data(), sizeof(lastRows_[index])) == 0) {
                lastStamps_[index] = stamp;
                if (looksOfLast) lookStamps_[index] = stamp;
                continue;
            }
            const console::Cell* last = lastRows_[index].data();
            if (looksOfLast) {
                const int first = firstDifference(cells, last, 1, console::Screen::COLUMNS);
                const int lastChanged =
                    lastDifference(cells, last, first, console::Screen::COLUMNS);
                for (int column = first; column <= lastChanged; ++column)
                    modelLooks_[index][static_cast<std::size_t>(column - 1)] =
                        lookOf(cells[column - 1]);
                lookStamps_[index] = stamp;
            }
            // Where the terminal still shows what it had before the program, a change
            // further along the row can make the program's blanks before it written.
            if (rowKnown(row)) {
                from = firstDifference(cells, last, from, to);
                to = lastDifference(cells, last, from, to);
            }
        }
        std::copy(cells, cells + console::Screen::COLUMNS, lastRows_[index].begin());
        rowClean_[index] = true;
        lastStamps_[index] = stamp;
        looksOf(screen, row);
        const int lastWritten = lastWrittenColumn(screen, row);
        // Replayed, the row is drawn as the count found it: from the same start, the look
        // at its cells would find the same.
        RowWay* const chosenWay = ways != nullptr ? &(*ways)[index] : nullptr;
        bool changed = false;
        int background = Pen::UNKNOWN;
        std::size_t leastAsItIs = 0;
        if (replay) {
            changed = chosenWay->way != RowWay::UNCHANGED;
            background = chosenWay->background;
        } else {
            background =
                backgroundWorthErasing(screen, row, from, to, lastWritten, changed, leastAsItIs);
            if (chosenWay != nullptr)
                *chosenWay = RowWay{changed ? RowWay::UNWEIGHED : RowWay::UNCHANGED,
                                    static_cast<std::int8_t>(background)};
        }
        if (!changed) continue;
        if (background == Pen::UNKNOWN) {
            drawRow(screen, row, from, to, lastWritten, out);
            continue;
        }
        // Drawn as it is, or erased to the end or from the start first.
        std::array<RowErase, 2> erases{};
        std::size_t eraseCount = 0;
        if (canErase(sequences_.eraseToEndOfRow(), background))
            erases[eraseCount++] = RowErase::ToTheEnd;
        if (canErase(sequences_.eraseToStartOfRow(), background))
            erases[eraseCount++] = RowErase::FromTheStart;
        const auto drawWay = [&](int way, auto& bytes) {
            if (way == 0)
                drawRow(screen, row, from, to, lastWritten, bytes);
            else
                eraseRowThenDraw(screen, row, background, erases[static_cast<std::size_t>(way - 1)],
                                 lastWritten, bytes);
        };
        if (replay) {
            drawWay(chosenWay->way, out);
            continue;
        }
        const auto save = [&] {
            return ShownForRow{shown_.cells[index], shown_.rowKnown[index], shown_.cursor,
                               shown_.pen};
        };
        const auto restore = [&](const ShownForRow& saved) {
            shown_.cells[index] = saved.cells;
            shown_.rowKnown[index] = saved.rowKnown;
            shown_.cursor = saved.cursor;
            shown_.pen = saved.pen;
        };
        // Each way counted from the same start; the fewest bytes win, the first of equals.
        // The erases mostly win: counted first, they let the drawing as it is be given up
        // as soon as it sends more (it wins a tie, coming first).
        const ShownForRow before = save();
        ShownForRow after = before;
        std::size_t best = 0;
        int chosen = -1;
        const int count = 1 + static_cast<int>(eraseCount);
        // The row drawn as it is sends at least the bytes of its cells that differ before
        // its trailing blanks (backgroundWorthErasing): more than the best erase, it need
        // not be counted at all.
        for (int tried = 0; tried < count; ++tried) {
            const int way = (tried + 1) % count;
            if (way == 0 && chosen >= 0 && leastAsItIs > best) continue;
            if (tried > 0) restore(before);
            ByteCount bytes;
            if (chosen >= 0) bytes.enough = way == 0 ? best + 1 : best;
            drawWay(way, bytes);
            if (chosen < 0 || bytes.bytes < best || (way == 0 && bytes.bytes == best)) {
                best = bytes.bytes;
                chosen = way;
                if constexpr (std::is_same_v<Out, ByteCount>) after = save();
            }
        }
        if (chosenWay != nullptr) chosenWay->way = static_cast<std::int8_t>(chosen);
        if constexpr (std::is_same_v<Out, ByteCount>) {
            restore(after);
            out.bytes += best;
        } else {
            restore(before);
            drawWay(chosen, out);
        }
    }
    return true;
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
            rowClean_.fill(false);  // what counts as written has changed
            break;
        }
    }
}

int TerminalRenderer::lastWrittenColumn(const console::Screen& screen, int row) const {
    return lastDifference(&screen.cell(row, 1), UNWRITTEN_ROW.data(), 1,
                          viewport_.visibleColumns());
}

bool TerminalRenderer::leftAsItWas(const Look& now, const console::Cell& cell, int row, int column,
                                   int lastWritten) const {
    if (now.known() || cell != console::Cell{}) return false;
    if (!started_ || column > lastWritten) return true;
    return row < startRow_ || (row == startRow_ && column < startColumn_);
}

// The first column of the row's trailing blanks of one background, past the last column
// when the row ends in a character.
int TerminalRenderer::trailingBlanksFrom(const Look* looks, int lastWritten) const {
    const Look last = looks[viewport_.visibleColumns() - 1];
    // The cells after the last one written are blanks of one background already.
    int blanksFrom = lastWritten + 1;
    if (!last.blank()) return blanksFrom;
    while (blanksFrom > 1 && looks[blanksFrom - 2] == last) --blanksFrom;
    return blanksFrom;
}

const TerminalRenderer::Look* TerminalRenderer::looksOf(const console::Screen& screen, int row) {
    const auto index = static_cast<std::size_t>(row - 1);
    LookRow& looks = modelLooks_[index];
    const std::uint64_t stamp = screen.rowStamp(row);
    if (!looksMade_[index] || lookStamps_[index] != stamp) {
        const console::Cell* cells = &screen.cell(row, 1);  // a row's cells lie together
        looks[0] = lookOf(cells[0]);
        // Mostly a cell is the one before it again (the blanks after the text).
        for (std::size_t column = 1; column < looks.size(); ++column)
            looks[column] = std::bit_cast<std::uint32_t>(cells[column]) ==
                                    std::bit_cast<std::uint32_t>(cells[column - 1])
                                ? looks[column - 1]
                                : lookOf(cells[column]);
        lookStamps_[index] = stamp;
        looksMade_[index] = true;
    }
    return looks.data();
}

// Whether the terminal shows only cells the program knows in the row, as far as the
// model's columns reach; once so, so until the row's cells move.
bool TerminalRenderer::rowKnown(int row) {
    bool& known = shown_.rowKnown[static_cast<std::size_t>(row - 1)];
    if (known) return true;
    known = true;
    for (int column = 1; column <= viewport_.visibleColumns() && known; ++column)
        known = shown(row, column).known();
    return known;
}

// Within a run of text drawn with `pen`, cells that show the model already from index
// `gap` (0-based) on, followed by a cell the run goes on with: writing them over costs
// fewer bytes than any cursor move past them, so the move to the cell after them would
// write them over anyway. Returns the index of that cell, or `gap` where the run ends.
int TerminalRenderer::gapWrittenOver(const Look* showing, const Look* looks,
                                     const console::Cell* rowCells, const Pen& pen, int row,
                                     int gap, int limit, int lastWritten) const {
    const int cheapestMove = leastMoveRight_;
    int bytes = 0;
    int after = gap;
    while (after < limit && showing[after] == looks[after]) {
        if (!drawsAlike(pen, looks[after])) return gap;
        bytes += static_cast<int>(glyphs_[rowCells[after].character].size());
        if (bytes >= cheapestMove) return gap;
        ++after;
    }
    if (after >= limit) return gap;
    const Look now = showing[after];
    if (!drawsAlike(pen, looks[after]) ||
        (!now.known() && leftAsItWas(now, rowCells[after], row, after + 1, lastWritten)))
        return gap;
    return after;
}

// Draws the cells from `from` to `to` that differ from what the terminal shows; those
// outside show the model already.
template <typename Out>
void TerminalRenderer::drawRow(const console::Screen& screen, int row, int from, int to,
                               int lastWritten, Out& out) {
    const console::Cell* rowCells = &screen.cell(row, 1);  // a row's cells lie together
    const Look* looks = modelLooks_[static_cast<std::size_t>(row - 1)].data();
    const Look* shownRow = &shown(row, 1);
    RowEnd end{trailingBlanksFrom(looks, lastWritten), false};
    // Only the cells that look different are visited: the others show the model already.
    for (int column = firstDifferentLook(shownRow, looks, from, to); column <= to;
         column = firstDifferentLook(shownRow, looks, column + 1, to)) {
        if constexpr (std::is_same_v<Out, ByteCount>) {
            if (out.bytes >= out.enough) return;
        }
        const console::Cell& cell = rowCells[column - 1];
        // Where the program has not written, what the terminal showed before stays.
        if (leftAsItWas(shownRow[column - 1], cell, row, column, lastWritten)) continue;
        if (column >= end.blanksFrom && !end.refused &&
            eraseRestOfRow(screen, row, column, end, out)) {
            if (isBlank(cell.character)) continue;
        }
        // Mostly the cursor stands there already, after the cell before.
        if (!shown_.cursor.isAt(row, column)) moveTo(screen, row, column, out);
        put(cell, looks[column - 1], row, column, out);
        // The rest of a run of text the pen draws already: only the bytes of each
        // character, the cursor following; what the terminal shows then is the model's
        // look. The last terminal column, an erase still to weigh and the cells left as
        // they were go the whole way above. (Kept in locals, the loop stores nothing but
        // the looks it shows.)
        if (!shown_.pen.reset) continue;
        int limit = std::min(to, viewport_.columns - 1);
        if (!end.refused) limit = std::min(limit, end.blanksFrom - 1);
        const Pen pen = shown_.pen.pen;
        Look* const showing = &shown(row, 1);
        int drawn = column;  // the last column drawn
        // The bytes of the characters drawn: counted, or gathered where they are one byte
        // each and appended at once.
        std::size_t bytes = 0;
        std::array<char, console::Screen::COLUMNS> gathered;
        const auto draw = [&](int at) {
            const std::string_view glyph = glyphs_[rowCells[at].character];
            if constexpr (std::is_same_v<Out, ByteCount>) {
                bytes += glyph.size();
            } else if (glyph.size() == 1) {
                gathered[bytes++] = glyph.front();
            } else {
                out.append(gathered.data(), bytes);
                bytes = 0;
                out += glyph;
            }
        };
        while (drawn < limit) {
            const Look now = showing[drawn];
            const Look look = looks[drawn];
            if (now == look) {
                // A short gap written over, as the cursor move past it would.
                const int after =
                    gapWrittenOver(showing, looks, rowCells, pen, row, drawn, limit, lastWritten);
                if (after == drawn) break;
                for (; drawn < after; ++drawn) draw(drawn);
                continue;
            }
            if (!drawsAlike(pen, look) ||
                (!now.known() && leftAsItWas(now, rowCells[drawn], row, drawn + 1, lastWritten)))
                break;
            showing[drawn] = look;
            draw(drawn);
            ++drawn;
        }
        if constexpr (std::is_same_v<Out, ByteCount>)
            out.bytes += bytes;
        else
            out.append(gathered.data(), bytes);
        column = drawn;
        shown_.cursor.column = std::min(column + 1, viewport_.columns);
    }
}

// A row with many blanks to colour alike (a table line of the results screen) may cost
// less erased in their background from its first change on, its text and the cells of
// other colours then drawn over the erase. Only on a row the program owns whole, on a
// terminal no wider than the screen, since the erase reaches the terminal's right edge.
// `changed` tells whether the row has anything to draw at all, and `leastAsItIs` gets the
// fewest bytes the row drawn as it is can send (where an erase is worth weighing).
int TerminalRenderer::backgroundWorthErasing(const console::Screen& screen, int row, int from,
                                             int to, int lastWritten, bool& changed,
                                             std::size_t& leastAsItIs) {
    const console::Cell* rowCells = &screen.cell(row, 1);  // a row's cells lie together
    const Look* looks = modelLooks_[static_cast<std::size_t>(row - 1)].data();
    const Look* shownRow = &shown(row, 1);
    // Where no erase can be sent, all that matters is whether anything is to be drawn.
    const bool erasable = viewport_.columns <= console::Screen::COLUMNS && rowKnown(row);
    // Every cell that differs before the row's trailing blanks is written when the row is
    // drawn as it is (drawRow): their bytes are the least it can send.
    const int blanksFrom = trailingBlanksFrom(looks, lastWritten);
    std::array<int, 8> count{};
    for (int column = firstDifferentLook(shownRow, looks, from, to); column <= to;
         column = firstDifferentLook(shownRow, looks, column + 1, to)) {
        const Look now = shownRow[column - 1];
        // Where the program has not written, what the terminal showed before stays.
        if (!now.known() && leftAsItWas(now, rowCells[column - 1], row, column, lastWritten))
            continue;
        changed = true;
        if (!erasable) return Pen::UNKNOWN;
        const Look look = looks[column - 1];
        if (look.blank()) ++count[static_cast<std::size_t>(look.background)];
        if (column < blanksFrom) leastAsItIs += glyphs_[rowCells[column - 1].character].size();
    }
    // Without background colour erase only the default background is erased.
    const auto end = sequences_.erasesInColour() ? count.end() : count.begin() + 1;
    const auto most = std::max_element(count.begin(), end);
    if (*most < CELLS_WORTH_A_ROW_ERASE || !erasable) return Pen::UNKNOWN;
    return static_cast<int>(most - count.begin());
}

// ESC [ K erases from the first change to the edge; ESC [ 1 K from the start of the row
// to the last blank of that background, so that the cells after it keep their colour.
template <typename Out>
void TerminalRenderer::eraseRowThenDraw(const console::Screen& screen, int row, int background,
                                        RowErase erase, int lastWritten, Out& out) {
    const Look* looks = modelLooks_[static_cast<std::size_t>(row - 1)].data();
    if (erase == RowErase::ToTheEnd) {
        const int first = firstDifferentLook(&shown(row, 1), looks, 1, viewport_.visibleColumns());
        moveTo(screen, row, first, out);
        if (sequences_.erasesInColour()) useBlankPen(background, out);
        out += sequences_.eraseToEndOfRow();
        markErased(row, first, console::Screen::COLUMNS);
    } else {
        int last = viewport_.visibleColumns();
        while (last > 1 && !(looks[last - 1] == blankLook(background))) --last;
        moveTo(screen, row, last, out);
        if (sequences_.erasesInColour()) useBlankPen(background, out);
        out += sequences_.eraseToStartOfRow();
        markErased(row, 1, last);
    }
    drawRow(screen, row, 1, viewport_.visibleColumns(), lastWritten, out);
}

// When the model's row ends in blanks of one background and at least a few of them
// differ from what the terminal shows, one ESC [ K does them all.
// `end` keeps what the first call for the row found: the model's row does not change
// while it is drawn. The trailing blanks all have the background of the last cell, so
// the cells that differ from them only become fewer as the drawing goes along the row
// (the cells before the one drawn are all it changes): once too few, or once erased,
// no later cell pays for an erase.
template <typename Out>
bool TerminalRenderer::eraseRestOfRow(const console::Screen& screen, int row, int column,
                                      RowEnd& end, Out& out) {
    const int last = viewport_.visibleColumns();
    if (column < end.blanksFrom || end.refused) return false;
    end.refused = true;
    const int background =
        modelLooks_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)]
            .background;
    const Look erased = blankLook(background);
    const Look* shownRow = &shown(row, 1);
    int differing = 0;
    for (int c = column; c <= last; ++c) differing += shownRow[c - 1] == erased ? 0 : 1;
    if (differing < CELLS_WORTH_AN_ERASE) return false;
    if (!canErase(sequences_.eraseToEndOfRow(), background)) return false;
    // Only on a row the program owns whole: the erase reaches the terminal's right edge.
    // (The row can become so while it is drawn: this is looked at again.)
    if (!rowKnown(row)) {
        end.refused = false;
        return false;
    }
    moveTo(screen, row, column, out);
    if (sequences_.erasesInColour()) useBlankPen(background, out);
    out += sequences_.eraseToEndOfRow();
    markErased(row, column, console::Screen::COLUMNS);
    return true;
}

// Moves the cursor. Writing over cells that already show what the model holds moves it
// too: from the column the cursor is in, or from column 1 of the target row after a CR or
// LF, when those bytes and the move before them are fewer than the move alone.
template <typename Out>
void TerminalRenderer::moveTo(const console::Screen& screen, int row, int column, Out& out) {
    TerminalCursor& cursor = shown_.cursor;
    if (cursor.isAt(row, column)) return;
    // The lengths first; only the shortest way is made.
    int best = shortestMoveLength(cursor, row, column, viewport_, sequences_);
    int rewriteFrom = 0;
    const console::Cell* rowCells = &screen.cell(row, 1);  // a row's cells lie together
    const Look* looks = nullptr;
    const int froms[] = {cursor.known && !cursor.atEdge ? cursor.column : column, 1};
    for (const int from : froms) {
        if (from >= column) continue;
        // Rewriting the cells costs at least their shortest bytes: too far back, no move
        // to `from` is worth weighing.
        if ((column - from) * shortestGlyph_ >= best) continue;
        if (looks == nullptr) looks = looksOf(screen, row);
        int candidate = shortestMoveLength(cursor, row, from, viewport_, sequences_);
        for (int c = from; c < column && candidate < best; ++c) {
            const Look& look = looks[c - 1];
            if (!(shown(row, c) == look) || !drawsAlike(shown_.pen.pen, look)) {
                candidate = best;
                break;
            }
            candidate += static_cast<int>(glyphs_[rowCells[c - 1].character].size());
        }
        if (candidate < best) {
            best = candidate;
            rewriteFrom = from;
        }
    }
    if (rewriteFrom != 0) {
        moveCursor(row, rewriteFrom, out);
        for (int c = rewriteFrom; c < column; ++c) {
            out += glyphs_[rowCells[c - 1].character];
            shown(row, c) = drawnLook(rowCells[c - 1].character, shown_.pen.pen);
        }
    } else if constexpr (std::is_same_v<Out, ByteCount>) {
        out.bytes += static_cast<std::size_t>(best);  // the length is known already
    } else {
        moveCursor(row, column, out);
    }
    cursor.placeAt(row, column);
}

// The shortest move from where the cursor is; only counted where only its length counts.
template <typename Out>
void TerminalRenderer::moveCursor(int row, int column, Out& out) const {
    if constexpr (std::is_same_v<Out, ByteCount>)
        out.bytes += static_cast<std::size_t>(
            shortestMoveLength(shown_.cursor, row, column, viewport_, sequences_));
    else
        appendShortestMove(out, shown_.cursor, row, column, viewport_, sequences_);
}

template <typename Out>
void TerminalRenderer::useBlankPen(int background, Out& out) {
    const std::size_t before = out.size();
    sequences_.usePenFor(
        console::Cell{' ', console::Attribute{7, static_cast<std::uint8_t>(background), false}},
        shown_.pen, out);
    attributesChanged_ = attributesChanged_ || out.size() != before;
}

template <typename Out>
void TerminalRenderer::put(const console::Cell& cell, const Look& look, int row, int column,
                           Out& out) {
    // A pen that draws the cell already sends nothing.
    if (!shown_.pen.reset || !drawsAlike(shown_.pen.pen, look)) {
        const std::size_t before = out.size();
        sequences_.usePenFor(cell, shown_.pen, out);
        attributesChanged_ = attributesChanged_ || out.size() != before;
    }
    const std::string_view bytes = glyphs_[cell.character];
    if (bytes.size() == 1)
        out += bytes.front();
    else
        out += bytes;
    shown(row, column) = drawnLook(cell.character, shown_.pen.pen);
    // With autowrap off the cursor stays on the terminal's last column, or stands just
    // past it on some terminals: the column is not known for sure there.
    shown_.cursor.column = std::min(column + 1, viewport_.columns);
    shown_.cursor.atEdge = column >= viewport_.columns;
    // Where the terminal wraps at once, the last column left alone, the cursor has moved
    // on to that column (or, one column wide, to the next row): the next move is absolute.
    if (shown_.cursor.atEdge && wrapsAtOnce_) {
        shown_.cursor.known = false;
        shown_.cursor.atEdge = false;
    }
}

void TerminalRenderer::markErased(int row, int fromColumn, int toColumn) {
    const Look erased = drawnLook(' ', erasedPen());
    Look* cells = shown_.cells[static_cast<std::size_t>(row - 1)].data();
    if (fromColumn <= toColumn) std::fill(cells + fromColumn - 1, cells + toColumn, erased);
    if (fromColumn == 1 && toColumn >= viewport_.visibleColumns())
        shown_.rowKnown[static_cast<std::size_t>(row - 1)] = true;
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
    for (int row = viewport_.lastShownRow(); row > lastRow; --row) {
        const Look* looks = &shown(row, 1);
        if (std::any_of(looks, looks + viewport_.visibleColumns(), [](const Look& look) {
                return look.known() && (!look.blank() || look.background > 0);
            }))
            lastRow = row;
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

}  // namespace looks_copy
