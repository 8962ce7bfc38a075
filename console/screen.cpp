#include "console/screen.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <type_traits>

namespace console {

constexpr Screen::Slots Screen::SLOTS = Screen::slotsForEveryTop();

namespace {

using Row = std::array<Cell, Screen::COLUMNS>;
static_assert(std::is_trivially_copyable_v<Cell>);

// Every cell of the row alike, by copies that double what is done: seven block copies
// instead of a step per cell, which the fuzzers' instrumented builds pay for dearly.
void fillRow(Row& row, Cell cell) {
    row[0] = cell;
    for (std::size_t done = 1; done < row.size(); done *= 2)
        std::memcpy(&row[done], &row[0], std::min(done, row.size() - done) * sizeof(Cell));
}

// One count for every screen (see rowStamp); the first stamp given is 1.
std::atomic<std::uint64_t> stampsGiven{0};

}  // namespace

std::uint64_t Screen::nextStamp() {
    return stampsGiven.fetch_add(1, std::memory_order_relaxed) + 1;
}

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
    const int slot = slotOf(cursorRow_);
    cells_[slot][cursorColumn_ - 1] = Cell{character, attribute};
    stamps_[slot] = nextStamp();
    ++cursorColumn_;
}

void Screen::putCharacters(std::string_view characters, Attribute attribute) {
    std::size_t at = 0;
    while (at < characters.size()) {
        if (pendingWrap()) newLine(attribute);
        // Up to column 80 of this row; the last one written leaves the wrap pending.
        const auto room = static_cast<std::size_t>(PENDING_WRAP_COLUMN - cursorColumn_);
        const std::size_t count = std::min(room, characters.size() - at);
        const int slot = slotOf(cursorRow_);
        Cell* cell = &cells_[slot][cursorColumn_ - 1];
        stamps_[slot] = nextStamp();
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
    fillRow(cells_[top_], Cell{' ', fill});
    stamps_[top_] = nextStamp();
    top_ = top_ + 1 < TEXT_ROWS ? top_ + 1 : 0;
    ++scrollCount_;
}

void Screen::clear(Attribute fill) {
    if (rowsLeaving_ != nullptr) rowsLeaving_->clearing(*this);
    fillRow(cells_[0], Cell{' ', fill});
    std::fill(cells_.begin() + 1, cells_.end(), cells_[0]);
    for (auto& stamp : stamps_) stamp = nextStamp();
    ++clearCount_;
    cursorRow_ = 1;
    cursorColumn_ = 1;
}

}  // namespace console
