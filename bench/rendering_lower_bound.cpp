#include "rendering_lower_bound.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

namespace bench {

namespace {

int utf8Length(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// The shortest SGR that ends on `pen` changes one thing from a pen one parameter away:
// ESC [ m for the terminal's own pen, ESC [ 5 m into blink, five bytes for a colour or
// for blink off.
long cheapestEntry(const Pen& pen) {
    if (pen == Pen{}) return 3;
    return pen.blink ? 4 : 5;
}

// `before` with its scroll region moved up `rows` rows, the new rows blank in `fill`.
TerminalPicture scrolled(const TerminalPicture& before, int rows, int fill) {
    TerminalPicture moved = before;
    const int top = before.scrollTop;
    const int bottom = before.scrollBottom;
    for (int row = top; row <= bottom; ++row) {
        for (int column = 1; column <= before.columns; ++column) {
            TerminalCell& cell =
                moved.cells[static_cast<std::size_t>((row - 1) * before.columns + column - 1)];
            cell = row + rows <= bottom ? before.at(row + rows, column)
                                        : TerminalCell{U' ', Pen{Pen::DEFAULT, fill, false}};
        }
    }
    return moved;
}

FrameBound boundFrom(const TerminalPicture& shown, const TerminalPicture& after,
                     const Pen& penInForce, Position cursor, bool cursorOnBottomRow) {
    FrameBound bound;
    std::set<std::tuple<int, int, bool>> pens;
    std::set<int> blankBackgrounds;
    const auto rows = static_cast<std::size_t>(after.rows) + 1;
    const auto columns = static_cast<std::size_t>(after.columns) + 2;
    std::vector<std::vector<bool>> toBlank(rows, std::vector<bool>(columns, false));
    std::vector<std::vector<bool>> toPrint = toBlank;

    for (int row = 1; row <= after.rows; ++row) {
        for (int column = 1; column <= after.columns; ++column) {
            const TerminalCell& want = after.at(row, column);
            if (shown.at(row, column).looksLike(want)) continue;
            if (want.blank()) {
                toBlank[row][column] = true;
                blankBackgrounds.insert(want.pen.background);
            } else {
                toPrint[row][column] = true;
                bound.characters += utf8Length(want.character);
                pens.insert({want.pen.foreground, want.pen.background, want.pen.blink});
            }
        }
    }

    std::set<int> backgroundsAtHand{penInForce.background};
    for (const auto& [foreground, background, blink] : pens) {
        const Pen pen{foreground, background, blink};
        backgroundsAtHand.insert(background);
        if (!(pen == penInForce)) bound.attributes += cheapestEntry(pen);
    }
    for (int background : blankBackgrounds) {
        if (!backgroundsAtHand.contains(background))
            bound.attributes += background == Pen::DEFAULT ? 3 : 5;
    }

    // Runs of characters to print. Reaching one takes a byte that prints no character
    // of its own: a move, a blank or a character printed again beside it. Only the run
    // where the cursor stands, one that a wrap from the row above leads into, and the
    // first of a row beside a blank that must be drawn anyway can do without. Blanks to
    // draw between two runs are paid that way; those before the first run and after the
    // last of a row cost a byte each or an erase.
    std::vector<int> outerBlanks(rows, 0);
    for (int row = 1; row <= after.rows; ++row) {
        int first = 0;
        int last = 0;
        for (int column = 1; column <= after.columns; ++column) {
            if (!toPrint[row][column]) continue;
            if (first == 0) first = column;
            last = column;
        }
        for (int column = 1; column <= after.columns; ++column) {
            if (toBlank[row][column] && (first == 0 || column < first || column > last))
                ++outerBlanks[static_cast<std::size_t>(row)];
        }
        for (int column = first; first != 0 && column <= last; ++column) {
            if (!toPrint[row][column] || toPrint[row][column - 1]) continue;
            int end = column;
            bool holdsCursor = false;
            while (end <= after.columns && toPrint[row][end]) {
                holdsCursor = holdsCursor || (row == cursor.row && end == cursor.column);
                ++end;
            }
            if (cursorOnBottomRow && row == after.scrollBottom) holdsCursor = true;
            const bool wrapsIn =
                column == 1 && row > 1 &&
                (toPrint[row - 1][after.columns] || toBlank[row - 1][after.columns]);
            const bool besideBlank = column == first && toBlank[row][column - 1];
            if (!holdsCursor && !wrapsIn && !besideBlank) ++bound.moves;
            column = end;
        }
    }

    // Outer blanks: per row the cheaper of writing them and erasing, until the row from
    // which one erase to the end of the screen takes all that is left.
    long best = -1;
    for (int split = 1; split <= after.rows + 1; ++split) {
        long cost = 0;
        for (int row = 1; row < split; ++row) cost += std::min(outerBlanks[row], 3);
        bool anyBelow = false;
        for (int row = split; row <= after.rows; ++row) anyBelow = anyBelow || outerBlanks[row] > 0;
        if (anyBelow) cost += 3;
        if (best < 0 || cost < best) best = cost;
    }
    bound.blanks = best;
    return bound;
}

}  // namespace

FrameBound smallestRendering(const TerminalPicture& before, const TerminalPicture& after) {
    FrameBound best = boundFrom(before, after, before.pen, before.cursor, false);
    const int height = before.scrollBottom - before.scrollTop + 1;
    for (int rows = 1; rows <= height; ++rows) {
        for (int fill = Pen::DEFAULT; fill <= 7; ++fill) {
            const TerminalPicture moved = scrolled(before, rows, fill);
            FrameBound bound = boundFrom(moved, after, before.pen, before.cursor, true);
            bound.scrolls = rows + (before.cursor.row == before.scrollBottom ? 0 : 1);
            bound.scrolledRows = rows;
            if (bound.total() < best.total()) best = bound;
        }
    }
    return best;
}

}  // namespace bench
