#include "drawing/terminal_viewport.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

struct Geometry {
    int rows, columns, offset;
    int firstShown, lastShown, visibleColumns, scrollBottom, regionBottom;
};

TEST(TerminalViewport, ModelRowsLieOnTheTerminalByItsSize) {
    // clang-format off
    const Geometry cases[] = {
        // rows cols offset | first last cols scroll region
        {25, 80,   0,        1, 25, 80, 24, 24},   // exactly the screen
        {24, 80,   0,        1, 24, 80, 24,  0},   // no key-label row, the whole terminal scrolls
        {30, 100,  0,        1, 25, 80, 24, 24},   // a block at the top
        {30, 100,  5,        1, 25, 80, 24, 29},   // started lower down
        {20, 60,   0,        1, 20, 60, 20,  0},   // a window at the top of the text area
        {20, 60,  -4,        5, 24, 60, 24,  0},   // a window on its bottom rows
        {26, 81,   1,        1, 25, 80, 24, 25},
        {1, 1,   -23,       24, 24,  1, 24,  0},
    };
    // clang-format on
    for (const Geometry& g : cases) {
        SCOPED_TRACE(::testing::Message() << g.rows << "x" << g.columns << " offset " << g.offset);
        const TerminalViewport viewport{g.rows, g.columns, g.offset};
        EXPECT_EQ(viewport.firstShownRow(), g.firstShown);
        EXPECT_EQ(viewport.lastShownRow(), g.lastShown);
        EXPECT_EQ(viewport.visibleColumns(), g.visibleColumns);
        EXPECT_EQ(viewport.scrollBottom(), g.scrollBottom);
        EXPECT_EQ(viewport.regionBottom(), g.regionBottom);
    }
}

struct Offset {
    int rows, offset, wanted, limited;
};

TEST(TerminalViewport, TheOffsetStaysWithinWhatTheTerminalShows) {
    // clang-format off
    const Offset cases[] = {
        {25, 3, 3, 0},     // no room below the screen
        {30, 3, 3, 3},
        {30, 0, 9, 5},     // at most the rows below the block
        {30, 0, -2, 0},
        {24, 0, 4, 0},
        {20, 0, -4, -4},   // a short terminal shows the text area's bottom at most
        {20, 0, -9, -4},
        {20, 0, 2, 0},
    };
    // clang-format on
    for (const Offset& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rows << " rows, offset " << c.wanted);
        EXPECT_EQ((TerminalViewport{c.rows, 80, c.offset}.offsetLimit(c.wanted)), c.limited);
    }
}

struct Window {
    int rows, offset, cursorRow, showing;
};

TEST(TerminalViewport, AShortTerminalsWindowMovesJustEnoughToHoldTheCursor) {
    // clang-format off
    const Window cases[] = {
        {20, 0, 20, 0},     // the cursor on the window's last row
        {20, 0, 21, -1},    // one row below: the window moves one row
        {20, 0, 25, -4},    // the key-label row counts as the text area's last row
        {20, -4, 3, -2},    // above the window: it moves up to it
        {20, -4, 10, -4},
        {30, 4, 24, 4},     // a tall terminal shows every row already
    };
    // clang-format on
    for (const Window& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.rows << " rows, offset " << c.offset << ", row " << c.cursorRow);
        EXPECT_EQ((TerminalViewport{c.rows, 80, c.offset}.offsetShowing(c.cursorRow)), c.showing);
    }
}

}  // namespace
}  // namespace terminal
