#include "ideal_rendering.h"

#include <algorithm>
#include <array>
#include <vector>

#include "terminal_emulator.h"

namespace bench {

namespace {

int utf8Length(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

bool draws(const Pen& pen, const TerminalCell& cell) {
    if (cell.blank()) return pen.background == cell.pen.background;
    return pen == cell.pen;
}

// A renderer that draws on a copy of the picture and counts its bytes.
class Drawer {
  public:
    Drawer(const TerminalPicture& shown, const TerminalPicture& after)
        : shown_(shown), after_(&after), pen_(shown.pen), cursor_(shown.cursor) {}

    long bytes() const { return bytes_; }
    const TerminalPicture& shown() const { return shown_; }

    bool changed(int row, int column) const {
        return !shown_.at(row, column).looksLike(after_->at(row, column));
    }

    void moveTo(Position to) {
        if (cursor_ == to) return;
        long best = shortestMoveBytes(cursor_, to, shown_.scrollBottom);
        // Or to a cell on the target row, from where the cells up to the target are
        // printed again: the column the cursor is in, or the first after a CR.
        for (int from : {cursor_.column, 1}) {
            if (from >= to.column) continue;
            long bytes = shortestMoveBytes(cursor_, {to.row, from}, shown_.scrollBottom);
            for (int column = from; column < to.column && bytes >= 0; ++column) {
                const TerminalCell& cell = shown_.at(to.row, column);
                if (changed(to.row, column) || !draws(pen_, cell)) bytes = -1;
                if (bytes >= 0) bytes += utf8Length(cell.character);
            }
            if (bytes >= 0) best = std::min(best, bytes);
        }
        bytes_ += best;
        cursor_ = to;
    }

    void usePenFor(const TerminalCell& cell) {
        if (draws(pen_, cell)) return;
        Pen wanted = cell.pen;
        if (cell.blank()) {
            wanted = pen_;
            wanted.background = cell.pen.background;
        }
        bytes_ += shortestAttributeBytes(pen_, wanted);
        pen_ = wanted;
    }

    void draw(int row, int column) {
        const TerminalCell& cell = after_->at(row, column);
        moveTo({row, column});
        usePenFor(cell);
        bytes_ += utf8Length(cell.character);
        at(row, column) = TerminalCell{cell.character, pen_};
        cursor_.column = std::min(column + 1, shown_.columns);
    }

    void erase(Position from, bool toEndOfScreen, int background) {
        moveTo(from);
        usePenFor(TerminalCell{U' ', Pen{Pen::DEFAULT, background, false}});
        bytes_ += 3;
        for (int row = from.row; row <= (toEndOfScreen ? shown_.rows : from.row); ++row)
            for (int column = row == from.row ? from.column : 1; column <= shown_.columns; ++column)
                at(row, column) = TerminalCell{U' ', Pen{Pen::DEFAULT, background, false}};
    }

    void scroll(int rows, int background) {
        moveTo({shown_.scrollBottom, cursor_.column});
        usePenFor(TerminalCell{U' ', Pen{Pen::DEFAULT, background, false}});
        bytes_ += rows;
        const TerminalPicture before = shown_;
        for (int row = shown_.scrollTop; row <= shown_.scrollBottom; ++row)
            for (int column = 1; column <= shown_.columns; ++column)
                at(row, column) = row + rows <= shown_.scrollBottom
                                      ? before.at(row + rows, column)
                                      : TerminalCell{U' ', Pen{Pen::DEFAULT, background, false}};
    }

    // Row by row: the changes drawn in order; or the end of the row erased first when it
    // is to be blank; or the row erased first in the background most of its new blanks
    // have, from its first change to the end or from its start to its last such blank.
    void drawRows() {
        for (int row = 1; row <= shown_.rows; ++row) {
            int first = 0;
            int last = 0;
            std::array<int, 9> blanks{};
            for (int column = 1; column <= shown_.columns; ++column) {
                if (!changed(row, column)) continue;
                if (first == 0) first = column;
                last = column;
                const TerminalCell& want = after_->at(row, column);
                if (want.blank()) ++blanks[static_cast<std::size_t>(want.pen.background + 1)];
            }
            if (last == 0) continue;
            std::vector<Drawer> ways;
            ways.push_back(*this);
            ways.back().drawColumns(row, 1, last);
            const int tail = blankTail(row);
            if (tail <= last) {
                ways.push_back(*this);
                ways.back().drawColumns(row, 1, tail - 1);
                ways.back().erase({row, tail}, false, after_->at(row, tail).pen.background);
            }
            const int background =
                static_cast<int>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin()) -
                1;
            if (blanks[static_cast<std::size_t>(background + 1)] > 0) {
                ways.push_back(*this);
                ways.back().erase({row, first}, false, background);
                ways.back().drawColumns(row, 1, shown_.columns);
                int end = shown_.columns;
                while (end > 1 && !(after_->at(row, end).blank() &&
                                    after_->at(row, end).pen.background == background))
                    --end;
                ways.push_back(*this);
                ways.back().eraseToStart({row, end}, background);
                ways.back().drawColumns(row, 1, shown_.columns);
            }
            *this = *std::min_element(
                ways.begin(), ways.end(),
                [](const Drawer& a, const Drawer& b) { return a.bytes_ < b.bytes_; });
        }
        moveTo(after_->cursor);
    }

    // ESC [ 1 K: from the start of the row to the cursor.
    void eraseToStart(Position to, int background) {
        moveTo(to);
        usePenFor(TerminalCell{U' ', Pen{Pen::DEFAULT, background, false}});
        bytes_ += 4;
        for (int column = 1; column <= to.column; ++column)
            at(to.row, column) = TerminalCell{U' ', Pen{Pen::DEFAULT, background, false}};
    }

  private:
    TerminalCell& at(int row, int column) {
        return shown_.cells[static_cast<std::size_t>((row - 1) * shown_.columns + column - 1)];
    }

    void drawColumns(int row, int from, int to) {
        for (int column = from; column <= to; ++column)
            if (changed(row, column)) draw(row, column);
    }

    // The first column from which the row is to be blank in one background to its end.
    int blankTail(int row) const {
        int tail = shown_.columns + 1;
        const int background = after_->at(row, shown_.columns).pen.background;
        while (tail > 1 && after_->at(row, tail - 1).blank() &&
               after_->at(row, tail - 1).pen.background == background)
            --tail;
        return tail;
    }

    TerminalPicture shown_;
    const TerminalPicture* after_;
    Pen pen_;
    Position cursor_;
    long bytes_ = 0;
};

// The background most blank cells are to have from `from` on.
int commonBackground(const TerminalPicture& after, Position from) {
    std::array<int, 9> count{};
    for (int row = from.row; row <= after.rows; ++row)
        for (int column = row == from.row ? from.column : 1; column <= after.columns; ++column)
            if (after.at(row, column).blank()) ++count[after.at(row, column).pen.background + 1];
    return static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin()) - 1;
}

}  // namespace

long idealRendering(const TerminalPicture& before, const TerminalPicture& after) {
    Drawer direct(before, after);
    direct.drawRows();
    long best = direct.bytes();

    // Erasing from the first change on, or the whole screen, in the background most of
    // the rest is to have.
    Position firstChange{0, 0};
    for (int row = 1; row <= after.rows && firstChange.row == 0; ++row)
        for (int column = 1; column <= after.columns && firstChange.row == 0; ++column)
            if (!before.at(row, column).looksLike(after.at(row, column)))
                firstChange = {row, column};
    if (firstChange.row != 0) {
        for (Position from : {Position{1, 1}, firstChange}) {
            for (int background = Pen::DEFAULT; background <= 7; ++background) {
                Drawer erased(before, after);
                erased.erase(from, true, background);
                erased.drawRows();
                best = std::min(best, erased.bytes());
            }
        }
    }

    // Scrolling first, the new rows in the background most of them are to have.
    const int height = before.scrollBottom - before.scrollTop + 1;
    for (int rows = 1; rows < height; ++rows) {
        Drawer scrolled(before, after);
        scrolled.scroll(rows, commonBackground(after, {before.scrollBottom - rows + 1, 1}));
        scrolled.drawRows();
        best = std::min(best, scrolled.bytes());
    }
    return best;
}

}  // namespace bench
