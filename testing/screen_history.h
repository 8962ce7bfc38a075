#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/display.h"
#include "console/screen.h"
#include "testing/screen_text.h"

namespace testing_support {

// The history of what the user was shown, gathered as a display. At every wait for a key it copies
// the text area, so that lines which later scroll off the top are still there: the
// scroll count says which line of the page each row holds. Clearing the screen starts
// a new page; the earlier pages are kept.
class ScreenHistory : public console::Display {
  public:
    using Line = std::array<console::Cell, console::Screen::COLUMNS>;

    void present(const console::Screen& screen) override {
        record(screen);
        std::vector<std::string> rows;
        for (int row = 1; row <= console::Screen::TEXT_ROWS; ++row)
            rows.push_back(trimmedRow(screen, row));
        snapshots_.push_back(std::move(rows));
    }
    void beep() override { ++beeps; }

    void record(const console::Screen& screen) {
        if (screen.clearCount() != clears_) {
            pages_.push_back(lines());
            history_.clear();
            end_ = 0;
            clears_ = screen.clearCount();
            pageTop_ = screen.scrollCount();
        }
        const auto top = static_cast<std::size_t>(screen.scrollCount() - pageTop_);
        if (history_.size() < top + console::Screen::TEXT_ROWS)
            history_.resize(top + console::Screen::TEXT_ROWS);
        for (int row = 1; row <= console::Screen::TEXT_ROWS; ++row)
            for (int column = 1; column <= console::Screen::COLUMNS; ++column)
                history_[top + row - 1][column - 1] = screen.cell(row, column);
        end_ = top + static_cast<std::size_t>(screen.cursorRow());
    }

    // The pages before the last clearing of the screen, oldest first.
    const std::vector<std::vector<std::string>>& pages() const { return pages_; }

    // Every line from the first one written down to the cursor's line, trimmed.
    std::vector<std::string> lines() const {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < end_; ++i) {
            std::string text;
            for (const console::Cell& cell : history_[i])
                text.push_back(static_cast<char>(cell.character));
            texts.push_back(trimmed(text));
        }
        return texts;
    }
    const console::Cell& cell(std::size_t line, int column) const {
        return history_[line][column - 1];
    }

    // The text area as it stood at each wait for a key.
    const std::vector<std::vector<std::string>>& snapshots() const { return snapshots_; }
    bool wasShown(const std::string& line) const {
        for (const auto& rows : snapshots_)
            for (const std::string& row : rows)
                if (row == line) return true;
        return false;
    }

    int beeps = 0;

  private:
    std::vector<Line> history_;
    std::size_t end_ = 0;
    std::uint64_t clears_ = 0;
    std::uint64_t pageTop_ = 0;
    std::vector<std::vector<std::string>> pages_;
    std::vector<std::vector<std::string>> snapshots_;
};

}  // namespace testing_support
