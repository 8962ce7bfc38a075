#include "console/screen.h"

#include <algorithm>

namespace console {

constexpr Screen::Slots Screen::SLOTS = Screen::slotsForEveryTop();

std::string Screen::rowText(int row) const {
    std::string text;
    text.reserve(COLUMNS);
    for (const Cell& c : cells_[slotOf(row)]) text.push_back(static_cast<char>(c.character));
    return text;
}

void Screen::moveCursor(int row, int column) {
    cursorRow_ = std::clamp(row, 1, ROWS);
    cursorColumn_ = std::clamp(column, 1, PENDING_WRAP_COLUMN);
}

void Screen::putCharacter(std::uint8_t character, Attribute attribute) {
    if (pendingWrap()) newLine(attribute);
    cells_[slotOf(cursorRow_)][cursorColumn_ - 1] = Cell{character, attribute};
    ++cursorColumn_;
}

void Screen::putCharacters(std::string_view characters, Attribute attribute) {
    std::size_t at = 0;
    while (at < characters.size()) {
        if (pendingWrap()) newLine(attribute);
        // Up to column 80 of this row; the last one written leaves the wrap pending.
        const auto room = static_cast<std::size_t>(PENDING_WRAP_COLUMN - cursorColumn_);
        const std::size_t count = std::min(room, characters.size() - at);
        Cell* cell = &cells_[slotOf(cursorRow_)][cursorColumn_ - 1];
        for (std::size_t i = 0; i < count; ++i)
            cell[i] = Cell{static_cast<std::uint8_t>(characters[at + i]), attribute};
        cursorColumn_ += static_cast<int>(count);
        at += count;
    }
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
    top_ = top_ + 1 < TEXT_ROWS ? top_ + 1 : 0;
    ++scrollCount_;
}

void Screen::clear(Attribute fill) {
    if (rowsLeaving_ != nullptr) rowsLeaving_->clearing(*this);
    for (auto& row : cells_) row.fill(Cell{' ', fill});
    ++clearCount_;
    cursorRow_ = 1;
    cursorColumn_ = 1;
}

}  // namespace console
