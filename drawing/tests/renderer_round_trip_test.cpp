// The renderer against the terminal emulator on random screen operations, terminal sizes
// and starts, with text from before the program on the terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "console/screen.h"
#include "drawing/terminal_renderer.h"
#include "drawing/tests/renderer_test_support.h"
#include "testing/emulator_feed.h"
#include "testing/random_screen_changes.h"
#include "testing/terminal_emulator.h"

namespace terminal {
namespace {

using testing_support::feedAll;
using testing_support::TerminalEmulator;
using namespace renderer_test_support;

// Random screen operations, rendered now and then into the terminal emulator, which must
// then show exactly the model. The text from before the program must stay exactly where
// the program has written nothing at any render, moved up by every scroll since (and on
// a short terminal by every move of its window down), until the screen is cleared or
// drawn again: nothing is erased at start. On a tall terminal the
// program may start low, the model's rows some rows down.
class RoundTrip {
  public:
    RoundTrip(unsigned seed, int rows, int columns)
        : random_(seed), terminal_(rows, columns), renderer_(rows, columns) {
        terminal_.fillWithForeignText();
        terminal_.lineFeedReturns = chance(50);
        terminal_.cursorPastLastColumn = chance(50);
        const int startRow = pick(1, 24);
        const int startColumn = chance(70) ? 1 : pick(1, 80);
        const int offset = rows > 25 && chance(50) ? pick(0, rows - 25) : 0;
        renderer_.setRowOffset(offset);
        terminal_.placeCursor(std::min(startRow + offset, rows), std::min(startColumn, columns));
        screen_.moveCursor(startRow, startColumn);
        keptBefore_.assign(static_cast<std::size_t>(rows),
                           std::vector<bool>(static_cast<std::size_t>(columns), true));
    }

    void run(int renders) {
        for (int round = 0; round < renders; ++round) {
            const int operations = pick(0, 30);
            for (int i = 0; i < operations; ++i) operate();
            if (chance(3)) repaintAfterAStop();
            const int offsetBefore = renderer_.rowOffset();
            std::string out;
            renderer_.render(screen_, out);
            feedAll(terminal_, out);
            followTextFromBefore(offsetBefore);
            const std::string context = "round " + std::to_string(round);
            expectShowsModel(terminal_, screen_, true, context, renderer_.rowOffset());
            expectTextFromBeforeKept(context);
            if (::testing::Test::HasFailure()) return;
        }
        feedAll(terminal_, renderer_.restoreSequence());
        EXPECT_TRUE(terminal_.autowrap());
        EXPECT_EQ(terminal_.scrollBottom(), terminal_.rows());
    }

  private:
    bool chance(int percent) { return random_.chance(percent); }
    int pick(int low, int high) { return random_.pick(low, high); }

    // In terminal rows and columns.
    void followTextFromBefore(int offsetBefore) {
        const int offset = renderer_.rowOffset();
        const std::uint64_t scrolls = screen_.scrollCount() - scrollsSeen_;
        scrollsSeen_ = screen_.scrollCount();
        if (offset > offsetBefore) forgetTextFromBefore();  // the window went up: drawn again
        // the terminal's scroll region scrolls with the model's text area and the window
        const int regionRows = terminal_.rows() > 24 ? 24 + offset : terminal_.rows();
        const int lines = static_cast<int>(std::min<std::uint64_t>(
            scrolls + static_cast<std::uint64_t>(std::max(offsetBefore - offset, 0)), regionRows));
        const std::vector<bool> none(static_cast<std::size_t>(terminal_.columns()), false);
        for (int row = 1; row <= regionRows; ++row)
            kept(row) = row + lines <= regionRows ? kept(row + lines) : none;
        startRow_ -= static_cast<int>(std::min<std::uint64_t>(scrolls, console::Screen::TEXT_ROWS));
        if (!started_) findStart();
        const int columns = std::min(terminal_.columns(), console::Screen::COLUMNS);
        for (int row = firstShown(offset); row <= lastShown(terminal_, offset); ++row) {
            int lastWritten = columns;
            while (lastWritten > 0 && screen_.cell(row, lastWritten) == console::Cell{})
                --lastWritten;
            for (int column = 1; column <= columns; ++column)
                if (written(row, column, lastWritten))
                    kept(row + offset)[static_cast<std::size_t>(column - 1)] = false;
        }
    }

    std::vector<bool>& kept(int terminalRow) {
        return keptBefore_[static_cast<std::size_t>(terminalRow - 1)];
    }

    // Where the program started writing: the first cell it wrote, in the model's rows,
    // moved up by every scroll of the text area.
    void findStart() {
        for (int row = 1; row <= console::Screen::TEXT_ROWS && !started_; ++row)
            for (int column = 1; column <= console::Screen::COLUMNS && !started_; ++column)
                if (screen_.cell(row, column) != console::Cell{}) {
                    started_ = true;
                    startRow_ = row;
                    startColumn_ = column;
                }
    }

    // A cell the program has written: anything but a cell never written, or such a cell
    // after the start and before the last written cell of its row.
    bool written(int row, int column, int lastWrittenColumn) const {
        if (screen_.cell(row, column) != console::Cell{}) return true;
        if (!started_ || column > lastWrittenColumn) return false;
        return row > startRow_ || (row == startRow_ && column >= startColumn_);
    }

    void expectTextFromBeforeKept(const std::string& context) {
        const int offset = renderer_.rowOffset();
        const int columns = std::min(terminal_.columns(), console::Screen::COLUMNS);
        for (int r = firstShown(offset) + offset; r <= lastShown(terminal_, offset) + offset; ++r)
            for (int c = 1; c <= columns; ++c)
                if (terminal_.at(r, c).foreign != kept(r)[static_cast<std::size_t>(c - 1)]) {
                    ADD_FAILURE() << context << ": terminal cell " << r << "," << c
                                  << (kept(r)[static_cast<std::size_t>(c - 1)] ? " lost"
                                                                               : " still shows")
                                  << " the text from before the program";
                    return;
                }
    }

    void forgetTextFromBefore() {
        for (auto& row : keptBefore_) row.assign(row.size(), false);
        started_ = true;
        startRow_ = 1;
        startColumn_ = 1;
    }

    void operate() {
        const std::uint64_t clears = screen_.clearCount();
        random_.step(screen_);
        if (screen_.clearCount() != clears) forgetTextFromBefore();
    }

    // The program was stopped: the terminal was given back and the shell wrote over it.
    void repaintAfterAStop() {
        feedAll(terminal_, renderer_.restoreSequence());
        terminal_.fillWithForeignText();
        terminal_.placeCursor(pick(1, terminal_.rows()), 1);
        renderer_.repaint();
        forgetTextFromBefore();
    }

    testing_support::RandomScreenChanges random_;
    TerminalEmulator terminal_;
    TerminalRenderer renderer_;
    console::Screen screen_;
    std::vector<std::vector<bool>> keptBefore_;
    std::uint64_t scrollsSeen_ = 0;
    bool started_ = false;
    int startRow_ = 1;
    int startColumn_ = 1;
};

struct TerminalSize {
    int rows, columns;
};

// One test per size, so that the sizes run side by side.
class RandomScreenOperations : public ::testing::TestWithParam<TerminalSize> {};

TEST_P(RandomScreenOperations, EndUpShownExactly) {
    const TerminalSize size = GetParam();
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(::testing::Message() << size.rows << "x" << size.columns << " seed " << seed);
        RoundTrip(seed, size.rows, size.columns).run(40);
        if (::testing::Test::HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTerminalSize, RandomScreenOperations,
                         ::testing::Values(TerminalSize{25, 80}, TerminalSize{24, 80},
                                           TerminalSize{30, 100}, TerminalSize{20, 60},
                                           TerminalSize{26, 81}, TerminalSize{3, 5}),
                         [](const ::testing::TestParamInfo<TerminalSize>& info) {
                             return std::to_string(info.param.rows) + "x" +
                                    std::to_string(info.param.columns);
                         });

}  // namespace
}  // namespace terminal
