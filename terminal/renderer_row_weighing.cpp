// How the renderer weighs the ways of drawing a changed row (TerminalRenderer::drawRow):
// by about the bytes each would send, worked out from what the terminal shows, what the
// row should show and the pen, without drawing the row.
#include <algorithm>

#include "terminal/terminal_renderer.h"

namespace terminal {

namespace {

// One ESC [ K costs three bytes, one blank one byte: erasing the rest of a row pays
// from four cells on.
constexpr int CELLS_WORTH_AN_ERASE = 4;
// Below this many blanks of one background to draw, a row is not erased first.
constexpr int CELLS_WORTH_A_ROW_ERASE = 8;
// About what a change of colour costs (ESC [ 3 n m).
constexpr int PEN_BYTES = 5;

// The last column of the row that holds anything but a cell never written, 0 for none.
int lastWrittenColumn(const console::Cell* cells, int columns) {
    while (columns > 0 && cells[columns - 1] == console::Cell{}) --columns;
    return columns;
}

}  // namespace

// What the row should show where the terminal shows `showing` there: the model's cells,
// except where the program has not written and the terminal still shows what it had
// before, which stays.
TerminalRenderer::Row TerminalRenderer::wantedRow(const console::Screen& screen, int row,
                                                  const Row& showing) const {
    const console::Cell* cells = &screen.cell(row, 1);
    const int lastWritten = lastWrittenColumn(cells, viewport_.visibleColumns());
    Row wanted;
    for (int column = 1; column <= console::Screen::COLUMNS; ++column) {
        const auto at = static_cast<std::size_t>(column - 1);
        const bool leftAsItWas = !showing[at].known() && cells[at] == console::Cell{} &&
                                 (!started_ || column > lastWritten || row < startRow_ ||
                                  (row == startRow_ && column < startColumn_));
        wanted[at] = leftAsItWas ? showing[at] : appearanceOf(cells[at]);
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
    for (int column = 1; column <= columns; ++column) {
        const auto at = static_cast<std::size_t>(column - 1);
        const Appearance look = wanted[at];
        if (showing[at] == look) continue;
        if (column >= blanksFrom && endWorthErasing(showing, wanted, column)) {
            bytes += leastMoveRight_ + static_cast<int>(sequences_.eraseToEndOfRow().size());
            if (sequences_.erasesInColour() && pen.background != look.background) {
                bytes += PEN_BYTES;
                pen.background = look.background;
            }
            return bytes;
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

// The cheapest way to draw the row, by the bytes each would send about: as it is, or,
// where many of its blanks of one background are to be drawn on a row the program owns
// whole, erased in that background first, from the first change to the end (ESC [ K) or
// from the start to the last such blank (ESC [ 1 K, so that the cells after it keep
// their colour).
TerminalRenderer::RowPlan TerminalRenderer::cheapestPlan(const Row& showing, const Row& wanted,
                                                         const console::Cell* cells, bool erasable,
                                                         Appearance& pen) const {
    RowPlan plan;
    const Appearance penBefore = pen;
    plan.bytes = bytesToDraw(showing, wanted, cells, pen);
    if (!erasable || plan.bytes == 0 || !rowKnown(showing)) return plan;
    const int columns = viewport_.visibleColumns();
    std::array<int, 8> count{};
    int first = 0;
    for (int column = 1; column <= columns; ++column) {
        const Appearance& look = wanted[static_cast<std::size_t>(column - 1)];
        if (look == showing[static_cast<std::size_t>(column - 1)]) continue;
        if (first == 0) first = column;
        if (look.blank()) ++count[static_cast<std::size_t>(look.background)];
    }
    const auto end = sequences_.erasesInColour() ? count.end() : count.begin() + 1;
    const auto most = std::max_element(count.begin(), end);
    if (*most < CELLS_WORTH_A_ROW_ERASE) return plan;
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
    weigh(RowPlan::Erase::FromTheStart, sequences_.eraseToStartOfRow(), 1, lastBlank);
    return plan;
}

}  // namespace terminal
