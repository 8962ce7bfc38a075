#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/attribute.h"

namespace console {

struct Cell {
    std::uint8_t character = ' ';  // code page 437
    Attribute attribute;

    friend bool operator==(const Cell&, const Cell&) = default;
};

// A character that shows as a blank cell: only its background is seen.
inline bool isBlank(std::uint8_t character) {
    return character == ' ' || character == 0x00;
}

class Screen;

// Told just before text rows leave the screen, so that a transcript keeps every row the
// program wrote, also those scrolled out or cleared between two presents: only the
// screen sees a row leave, so the watcher stays here.
class RowsLeaving {
  public:
    virtual ~RowsLeaving() = default;
    // Row 1 is about to scroll out of the text area.
    virtual void scrollingOut(const Screen& screen) = 0;
    // Every row is about to be cleared.
    virtual void clearing(const Screen& screen) = 0;
};

// The 80x25 text screen the user sees: rows 1-24 scroll, row 25 holds the key labels.
// Rows and columns count from 1. Column 81 is the pending-wrap state: the last
// character filled column 80 and the next one first moves to a new line.
class Screen {
  public:
    static constexpr int COLUMNS = 80;
    static constexpr int ROWS = 25;
    static constexpr int TEXT_ROWS = 24;
    static constexpr int KEY_LABEL_ROW = 25;
    static constexpr int PENDING_WRAP_COLUMN = COLUMNS + 1;

    const Cell& cell(int row, int column) const { return cells_[slotOf(row)][column - 1]; }
    // The 80 cells of one row, column 1 first.
    const std::array<Cell, COLUMNS>& rowCells(int row) const { return cells_[slotOf(row)]; }
    // The characters of one row, trailing blanks included.
    std::string rowText(int row) const;

    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    bool pendingWrap() const { return cursorColumn_ == PENDING_WRAP_COLUMN; }
    void moveCursor(int row, int column);

    // Writes one character at the cursor, first taking a pending wrap.
    void putCharacter(std::uint8_t character, Attribute attribute);
    // Writes the characters one after the other, as putCharacter does.
    void putCharacters(std::string_view characters, Attribute attribute);
    // Column 1 of the next row; on row 24 the text area scrolls and the new row is
    // blank in `fill`.
    void newLine(Attribute fill);
    // Every cell blank in `fill`, cursor home.
    void clear(Attribute fill);
    // Writes a cell directly, without moving the cursor (the key-label row).
    void setCell(int row, int column, Cell cell) { cells_[slotOf(row)][column - 1] = cell; }

    // How many times the text area has scrolled since the screen was made. The line
    // editor counts by it how far its line has moved up; a renderer compares it with the
    // count it last saw to scroll the terminal alike.
    std::uint64_t scrollCount() const { return scrollCount_; }

    // How many times the whole screen has been cleared. Only the screen can tell: a
    // cleared cell is the same as one never written, yet after a clear nothing the
    // terminal showed before may stay, where before it a cell never written keeps it.
    std::uint64_t clearCount() const { return clearCount_; }

    // Rows 1-24 move up one row; the new bottom row is blank in `fill`. No cell moves:
    // the row that leaves at the top becomes the new bottom row.
    void scrollTextArea(Attribute fill);

    // At most one watcher; nullptr stops watching.
    void watchRowsLeaving(RowsLeaving* watcher) { rowsLeaving_ = watcher; }

  private:
    // Where row `row` is kept: the text rows turn around `top_`, the place of row 1, and
    // the key-label row keeps the last place.
    int slotOf(int row) const {
        return row == KEY_LABEL_ROW ? KEY_LABEL_ROW - 1 : (top_ + row - 1) % TEXT_ROWS;
    }

    std::array<std::array<Cell, COLUMNS>, ROWS> cells_{};
    int top_ = 0;
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    std::uint64_t scrollCount_ = 0;
    std::uint64_t clearCount_ = 0;
    RowsLeaving* rowsLeaving_ = nullptr;
};

}  // namespace console
