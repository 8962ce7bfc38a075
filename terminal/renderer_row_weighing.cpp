// How the renderer weighs the ways of drawing a changed row (TerminalRenderer::drawRow):
// by about the bytes each would send, worked out from what the terminal shows, what the
// row should show and the pen, without drawing the row.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "terminal/terminal_renderer.h"

namespace terminal {

namespace {

// One ESC [ K costs three bytes, one blank one byte: erasing the rest of a row pays
// from four cells on.
constexpr int CELLS_WORTH_AN_ERASE = 4;
// About what a change of colour costs (ESC [ 3 n m).
constexpr int PEN_BYTES = 5;

// A cell the program never wrote, as one word.
const std::uint32_t UNWRITTEN = std::bit_cast<std::uint32_t>(console::Cell{});

bool unwritten(const console::Cell& cell) {
    return std::bit_cast<std::uint32_t>(cell) == UNWRITTEN;
}

// The last column of the row that holds anything but a cell never written, 0 for none.
int lastWrittenColumn(const console::Cell* cells, int columns) {
    while (columns > 0 && unwritten(cells[columns - 1])) --columns;
    return columns;
}

}  // namespace

// How the model's cells look on this terminal.
TerminalRenderer::Row TerminalRenderer::appearancesOf(const console::Cell* cells) const {
    Row looks;
    // Mostly a cell is the one before it again (the blanks after the text).
    for (std::size_t at = 0; at < looks.size();) {
        const auto word = std::bit_cast<std::uint32_t>(cells[at]);
        const Appearance look = appearanceOf(cells[at]);
        do looks[at++] = look;
        while (at < looks.size() && std::bit_cast<std::uint32_t>(cells[at]) == word);
    }
    return looks;
}

// What the row should show where the terminal shows `showing` there: the model's cells,
// except where the program has not written and the terminal still shows what it had
// before, which stays.
TerminalRenderer::Row TerminalRenderer::wantedRow(const console::Screen& screen, int row,
                                                  const Row& showing) const {
    const console::Cell* cells = &screen.cell(row, 1);
    Row wanted = appearancesOf(cells);
    if (rowKnown(showing)) return wanted;
    const int lastWritten = lastWrittenColumn(cells, viewport_.visibleColumns());
    for (int column = 1; column <= console::Screen::COLUMNS; ++column) {
        const auto at = static_cast<std::size_t>(column - 1);
        if (!showing[at].known() && unwritten(cells[at]) &&
            (!started_ || column > lastWritten || row < startRow_ ||
             (row == startRow_ && column < startColumn_)))
            wanted[at] = showing[at];
    }
    return wanted;
}

// Whether the terminal shows only cells the program knows in the row, as far as the
// model's columns reach: an erase there removes nothing of what was before.
bool TerminalRenderer::rowKnown(const Row& showing) const {
    return std::all_of(showing.begin(), showing.begin() + viewport_.visibleColumns(),
                       [](const Appearance& look) { return look.known(); });
}

// The first column of the row's trailing blanks of one background, past the last
// column when the row ends in a character.
int TerminalRenderer::trailingBlanksFrom(const Row& wanted) const {
    int from = viewport_.visibleColumns();
    const Appearance last = wanted[static_cast<std::size_t>(from - 1)];
    if (!last.blank() || !last.known()) return from + 1;
    // Two cells at a time, as one word: the blanks at the end are mostly many.
    const auto word = std::bit_cast<std::uint32_t>(last);
    const std::uint64_t pair = std::uint64_t{word} << 32 | word;
    for (; from > 2; from -= 2) {
        std::uint64_t two;
        std::memcpy(&two, &wanted[static_cast<std::size_t>(from - 3)], sizeof(two));
        if (two != pair) break;
    }
    while (from > 1 && wanted[static_cast<std::size_t>(from - 2)] == last) --from;
    return from;
}

// Whether one ESC [ K from `column` on does the row's trailing blanks for less than
// drawing those that differ.
bool TerminalRenderer::endWorthErasing(const Row& showing, const Row& wanted, int column) const {
    const int columns = viewport_.visibleColumns();
    const Appearance blank = wanted[static_cast<std::size_t>(columns - 1)];
    int differing = 0;
    for (int c = column; c <= columns; ++c)
        differing += showing[static_cast<std::size_t>(c - 1)] == blank ? 0 : 1;
    return differing >= CELLS_WORTH_AN_ERASE &&
           canErase(sequences_.eraseToEndOfRow(), blank.background) && rowKnown(showing);
}

// About the bytes that bring a row showing `showing` to `wanted`: each differing cell's
// character, the colours where they change from `pen` on (which is left as the drawing
// leaves it), the cheaper of a move or the cells written again between two of them, and
// the erase of the row's end where it pays.
int TerminalRenderer::bytesToDraw(const Row& showing, const Row& wanted, const console::Cell* cells,
                                  Appearance& pen) const {
    const int columns = viewport_.visibleColumns();
    const int blanksFrom = trailingBlanksFrom(wanted);
    int bytes = 0;
    int lastDrawn = 0;
    bool endWeighed = false;  // the differing blanks at the end only become fewer
    for (int column = firstDifference(showing, wanted, 1, columns); column <= columns;
         column = firstDifference(showing, wanted, column + 1, columns)) {
        const auto at = static_cast<std::size_t>(column - 1);
        const Appearance look = wanted[at];
        if (column >= blanksFrom && !endWeighed) {
            endWeighed = true;
            if (endWorthErasing(showing, wanted, column)) {
                bytes += leastMoveRight_ + static_cast<int>(sequences_.eraseToEndOfRow().size());
                if (sequences_.erasesInColour() && pen.background != look.background) {
                    bytes += PEN_BYTES;
                    pen.background = look.background;
                }
                return bytes;
            }
        }
        if (lastDrawn == 0 || column - lastDrawn - 1 > leastMoveRight_)
            bytes += leastMoveRight_;
        else
            bytes += column - lastDrawn - 1;
        if (look.background != pen.background ||
            (!look.blank() && (look.foreground != pen.foreground || look.blink != pen.blink))) {
            bytes += PEN_BYTES;
            pen.background = look.background;
            if (!look.blank()) pen = look;
        }
        bytes += glyphBytes(cells[at].character);
        lastDrawn = column;
    }
    return bytes;
}

// The cheapest way to draw the row, by the bytes each would send about (counted only
// where an erase is worth weighing, or where the caller wants them): as it is, or,
// where many of its blanks of one background are to be drawn on a row the program owns
// whole, erased in that background first, from the first change to the end (ESC [ K) or
// from the start to the last such blank (ESC [ 1 K, so that the cells after it keep
// their colour).
TerminalRenderer::RowPlan TerminalRenderer::cheapestPlan(const Row& showing, const Row& wanted,
                                                         const console::Cell* cells, bool erasable,
                                                         bool counted, Appearance& pen) const {
    const int columns = viewport_.visibleColumns();
    RowPlan plan;
    const int first = firstDifference(showing, wanted, 1, columns);
    if (first > columns) return plan;
    // The blanks to draw, by background.
    std::array<int, 8> count{};
    for (int column = first; column <= columns; ++column) {
        const Appearance& look = wanted[static_cast<std::size_t>(column - 1)];
        if (look.blank() && !(look == showing[static_cast<std::size_t>(column - 1)]))
            ++count[static_cast<std::size_t>(look.background)];
    }
    const auto end = sequences_.erasesInColour() ? count.end() : count.begin() + 1;
    const auto most = std::max_element(count.begin(), end);
    const bool worthWeighing = erasable && *most >= CELLS_WORTH_A_ROW_ERASE && rowKnown(showing);
    if (!worthWeighing && !counted) return plan;
    const Appearance penBefore = pen;
    plan.bytes = bytesToDraw(showing, wanted, cells, pen);
    // No erase costs less than a move and the erase itself.
    if (!worthWeighing || plan.bytes <= leastMoveRight_ + CELLS_WORTH_AN_ERASE) return plan;
    const int background = static_cast<int>(most - count.begin());
    const Appearance blank = blanks_[static_cast<std::size_t>(background)];
    int lastBlank = columns;
    while (lastBlank > 1 && !(wanted[static_cast<std::size_t>(lastBlank - 1)] == blank))
        --lastBlank;
    const auto weigh = [&](RowPlan::Erase erase, const std::string& sequence, int from, int to) {
        if (!canErase(sequence, background)) return;
        Row erased = showing;
        std::fill(erased.begin() + from - 1,
                  erase == RowPlan::Erase::ToTheEnd ? erased.end() : erased.begin() + to, blank);
        Appearance penAfter = penBefore;
        int bytes = leastMoveRight_ + static_cast<int>(sequence.size());
        if (sequences_.erasesInColour() && penAfter.background != background) {
            bytes += PEN_BYTES;
            penAfter.background = static_cast<std::int8_t>(background);
        }
        bytes += bytesToDraw(erased, wanted, cells, penAfter);
        if (bytes < plan.bytes) {
            plan = RowPlan{erase, background, erase == RowPlan::Erase::ToTheEnd ? from : to, bytes};
            pen = penAfter;
        }
    };
    weigh(RowPlan::Erase::ToTheEnd, sequences_.eraseToEndOfRow(), first, columns);
    // Up to the last column, the erase from the start only erases more.
    if (lastBlank < columns)
        weigh(RowPlan::Erase::FromTheStart, sequences_.eraseToStartOfRow(), 1, lastBlank);
    return plan;
}

}  // namespace terminal
