#include "console/screen.h"

#include <gtest/gtest.h>

namespace console {
namespace {

TEST(Screen, TextAreaScrollsWhileKeyLabelRowStays) {
    Screen screen;
    const Attribute red{7, 4, false};
    screen.setCell(Screen::KEY_LABEL_ROW, 1, Cell{'K', Attribute{}});
    screen.moveCursor(1, 1);
    screen.putCharacter('A', Attribute{});
    screen.moveCursor(Screen::TEXT_ROWS, 1);
    screen.putCharacter('Z', Attribute{});
    screen.newLine(red);

    EXPECT_EQ(screen.cursorRow(), Screen::TEXT_ROWS);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(screen.cell(1, 1).character, ' ');  // 'A' left the screen
    EXPECT_EQ(screen.cell(Screen::TEXT_ROWS - 1, 1).character, 'Z');
    EXPECT_EQ(screen.cell(Screen::TEXT_ROWS, 40).attribute, red);
    EXPECT_EQ(screen.cell(Screen::KEY_LABEL_ROW, 1).character, 'K');
    EXPECT_EQ(screen.scrollCount(), 1u);
}

TEST(Screen, EightiethColumnLeavesPendingWrapUntilTheNextCharacter) {
    Screen screen;
    screen.moveCursor(3, 80);
    screen.putCharacter('x', Attribute{});
    EXPECT_TRUE(screen.pendingWrap());
    EXPECT_EQ(screen.cursorRow(), 3);
    screen.putCharacter('y', Attribute{});
    EXPECT_EQ(screen.cursorRow(), 4);
    EXPECT_EQ(screen.cursorColumn(), 2);
    EXPECT_EQ(screen.cell(4, 1).character, 'y');
}

}  // namespace
}  // namespace console
