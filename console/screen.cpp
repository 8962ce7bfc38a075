#include "console/screen.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace console {

constexpr Screen::Slots Screen::SLOTS = Screen::slotsForEveryTop();

namespace {

using Row = std::array<Cell, Screen::COLUMNS>;
static_assert(std::is_trivially_copyable_v<Cell>);

// A cell as one 32-bit word, so that a run of cells is written a word a cell rather than
// field by field.
std::uint32_t wordOf(Cell cell) {
    return std::bit_cast<std::uint32_t>(cell);
}

// Where the character lies in the word of a cell.
constexpr int CHARACTER_SHIFT = std::endian::native == std::endian::little ? 0 : 24;
static_assert(sizeof(Cell) == sizeof(std::uint32_t) && offsetof(Cell, character) == 0);

// Every cell of the row alike.
void fillRow(Row& row, Cell cell) {
    const std::uint32_t word = wordOf(cell);
    for (Cell& c : row) c = std::bit_cast<Cell>(word);
}

}  // namespace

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
        const std::uint32_t colours = wordOf(Cell{0, attribute});
        const char* text = characters.data() + at;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t word = colours | std::uint32_t{static_cast<std::uint8_t>(text[i])}
                                                     << CHARACTER_SHIFT;
            cell[i] = std::bit_cast<Cell>(word);
        }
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
    fillRow(cells_[top_], Cell{' ', fill});
    top_ = top_ + 1 < TEXT_ROWS ? top_ + 1 : 0;
    ++scrollCount_;
}

void Screen::clear(Attribute fill) {
    if (rowsLeaving_ != nullptr) rowsLeaving_->clearing(*this);
    fillRow(cells_[0], Cell{' ', fill});
    std::fill(cells_.begin() + 1, cells_.end(), cells_[0]);
    ++clearCount_;
    cursorRow_ = 1;
    cursorColumn_ = 1;
}

}  // namespace console
