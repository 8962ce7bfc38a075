/*
 * Writing runs from putCharacters through putCharacter to newLine, which scrolls once the text
 * rows are used up. Rows are reached through slotOf, so a scroll blanks one row and turns top_. A
 * watcher hears of leaving rows before they are blanked.
 */
#include "console/screen.h"

#include <algorithm>

namespace console {

std::string Screen::rowText(int row) const {
    std::string text;
    text.reserve(COLUMNS);
    for (const Cell& c : cells_[slotOf(row)]) text.push_back(static_cast<char>(c.character));
    return text;
}

void Screen::moveCursor(int row, int column) {
    cursorRow_ = std::clamp(row, 1, ROWS);
    // Column 81 is allowed, so a pending wrap can be set again.
    cursorColumn_ = std::clamp(column, 1, PENDING_WRAP_COLUMN);
}

void Screen::putCharacter(std::uint8_t character, Attribute attribute) {
    if (pendingWrap()) newLine(attribute);
    cells_[slotOf(cursorRow_)][cursorColumn_ - 1] = Cell{character, attribute};
    ++cursorColumn_;
}

void Screen::putCharacters(std::string_view characters, Attribute attribute) {
    for (const char c : characters) putCharacter(static_cast<std::uint8_t>(c), attribute);
}

void Screen::newLine(Attribute fill) {
    cursorColumn_ = 1;
    if (cursorRow_ >= TEXT_ROWS) {
        // From the key-label row a new line lands on the bottom text row, scrolling too.
        cursorRow_ = TEXT_ROWS;
        scrollTextArea(fill);
    } else {
        ++cursorRow_;
    }
}

void Screen::scrollTextArea(Attribute fill) {
    if (rowsLeaving_ != nullptr) rowsLeaving_->scrollingOut(*this);
    cells_[top_].fill(Cell{' ', fill});
    // With top_ at 23 this wraps to 0, and slot 23, just blanked, becomes row 24.
    top_ = (top_ + 1) % TEXT_ROWS;
    ++scrollCount_;
}

void Screen::clear(Attribute fill) {
    if (rowsLeaving_ != nullptr) rowsLeaving_->clearing(*this);
    // top_ can stay: all slots are now alike.
    for (std::array<Cell, COLUMNS>& row : cells_) row.fill(Cell{' ', fill});
    ++clearCount_;
    cursorRow_ = 1;
    cursorColumn_ = 1;
}

}  // namespace console
