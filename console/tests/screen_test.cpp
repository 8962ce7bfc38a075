/*
 * Checks the screen's cursor, wrapping and scrolling, first on small fixed scenes and then against
 * a simple model. ReferenceScreen does each operation in the plainest way, by moving whole rows,
 * and a long random run applies the same steps to it and to the real Screen. LeavingRows listens
 * for rows about to scroll out, and its record is compared with rows noted from the model just
 * before each scroll. That order matters: a leaving row has to be read before the model moves it
 * away. The last test checks that a copied screen is independent.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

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
    // On the last text row a new line scrolls instead of moving the cursor down. The colour passed
    // here fills the fresh bottom row, which is why a cell far from the cursor is checked for red.
    screen.newLine(red);

    EXPECT_EQ(screen.cursorRow(), Screen::TEXT_ROWS);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(screen.cell(1, 1).character, ' ');  // 'A' left the screen
    EXPECT_EQ(screen.cell(Screen::TEXT_ROWS - 1, 1).character, 'Z');
    EXPECT_EQ(screen.cell(Screen::TEXT_ROWS, 40).attribute, red);
    EXPECT_EQ(screen.cell(Screen::KEY_LABEL_ROW, 1).character, 'K');
    EXPECT_EQ(screen.scrollCount(), 1u);
}

// Writing in column 80 must not wrap at once, or a text that exactly fills a row would leave an
// empty one. The wrap comes with 'y', which lands in column 1 and leaves the cursor in column 2.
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

// The screen as plain rows that really move: what the screen must look like after any
// sequence of operations, however it keeps its rows.
struct ReferenceScreen {
    // Rows and columns count from 0 here but from 1 in the cursor and in Screen, hence the "- 1"
    // wherever a cell is reached.
    std::vector<std::vector<Cell>> rows =
        std::vector<std::vector<Cell>>(Screen::ROWS, std::vector<Cell>(Screen::COLUMNS));
    int cursorRow = 1;
    int cursorColumn = 1;
    std::uint64_t scrolls = 0;

    void scroll(Attribute fill) {
        rows.erase(rows.begin());
        // After the erase the key label row has slid up by one. Inserting just before it makes the
        // blank row the last of the text area and puts the label row back in place.
        rows.insert(rows.begin() + Screen::TEXT_ROWS - 1,
                    std::vector<Cell>(Screen::COLUMNS, Cell{' ', fill}));
        ++scrolls;
    }
    void newLine(Attribute fill) {
        cursorColumn = 1;
        // The comparison also covers a cursor on the key label row: a new line from there goes to
        // the last text row and scrolls.
        if (cursorRow >= Screen::TEXT_ROWS) {
            cursorRow = Screen::TEXT_ROWS;
            scroll(fill);
        } else {
            ++cursorRow;
        }
    }
    void put(std::uint8_t character, Attribute attribute) {
        // The wrap comes before the write, and the row it may scroll in takes the colours of the
        // character being written.
        if (cursorColumn == Screen::PENDING_WRAP_COLUMN) newLine(attribute);
        rows[cursorRow - 1][cursorColumn - 1] = Cell{character, attribute};
        ++cursorColumn;
    }
    void clear(Attribute fill) {
        // Clears the key label row as well; the scroll count goes on.
        for (auto& row : rows) std::fill(row.begin(), row.end(), Cell{' ', fill});
        cursorRow = 1;
        cursorColumn = 1;
    }
    std::string text(int row) const {
        std::string t;
        for (const Cell& c : rows[row - 1]) t.push_back(static_cast<char>(c.character));
        return t;
    }
};

// Keeps the text of row 1 each time it is about to scroll out.
class LeavingRows : public RowsLeaving {
  public:
    // Called before the rows move, so row 1 still holds the text that is about to be lost.
    void scrollingOut(const Screen& screen) override { left.push_back(screen.rowText(1)); }
    void clearing(const Screen&) override { ++clears; }
    std::vector<std::string> left;
    int clears = 0;
};

// Thousands of scrolls, from new lines, wrapped characters and texts and direct scrolls,
// between writes to any cell, moves and clearings: every cell, the cursor, the counts and the rows
// told as leaving agree with rows that really move.
TEST(Screen, ManyScrollsShowWhatMovingRowsWouldShow) {
    // A fixed seed makes each run take the same steps, so a failing step number can be reached
    // again.
    std::mt19937 random(12345);
    Screen screen;
    ReferenceScreen reference;
    LeavingRows leaving;
    std::vector<std::string> expectedLeft;
    int expectedClears = 0;
    screen.watchRowsLeaving(&leaving);
    const auto anyAttribute = [&] {
        // The braces fix the order of the three draws from left to right; as plain function
        // arguments their order would be unspecified.
        return Attribute{static_cast<std::uint8_t>(random() % 16),
                         static_cast<std::uint8_t>(random() % 8), random() % 2 == 0};
    };
    const auto character = [&] { return static_cast<std::uint8_t>(random() % 256); };

    for (int step = 0; step < 20000; ++step) {
        const Attribute attribute = anyAttribute();
        switch (random() % 16) {
            case 0:
            case 1:
            case 2:
                // The leaving row has to be noted before either screen moves. The condition
                // repeats the model's own test for when a new line scrolls.
                if (reference.cursorRow >= Screen::TEXT_ROWS)
                    expectedLeft.push_back(reference.text(1));
                screen.newLine(attribute);
                reference.newLine(attribute);
                break;
            case 3:
                // A direct scroll loses row 1 wherever the cursor is, and leaves the cursor where
                // it was.
                expectedLeft.push_back(reference.text(1));
                screen.scrollTextArea(attribute);
                reference.scroll(attribute);
                break;
            case 4: {
                const int row = 1 + static_cast<int>(random() % Screen::ROWS);
                const int column = 1 + static_cast<int>(random() % Screen::COLUMNS);
                const Cell cell{character(), attribute};
                screen.setCell(row, column, cell);
                reference.rows[row - 1][column - 1] = cell;
                break;
            }
            case 5: {
                const int row = 1 + static_cast<int>(random() % Screen::ROWS);
                // The range includes the pending wrap position, so the next character may have to
                // wrap from any row, the key label row included.
                const int column = 1 + static_cast<int>(random() % Screen::PENDING_WRAP_COLUMN);
                screen.moveCursor(row, column);
                reference.cursorRow = row;
                reference.cursorColumn = column;
                break;
            }
            case 6:
                // Clearing happens in about one step of 800, rarely enough for long stretches of
                // scrolling to build up between two clearings.
                if (random() % 50 != 0) break;
                ++expectedClears;
                screen.clear(attribute);
                reference.clear(attribute);
                break;
            case 7: {
                std::string text(random() % 200, ' ');
                for (char& c : text) c = static_cast<char>(character());
                // The model takes the text one character at a time, noting each row that leaves,
                // while the screen gets it in one call. Both must agree, also for an empty text
                // and for one long enough to wrap more than once.
                for (char c : text) {
                    if (reference.cursorColumn == Screen::PENDING_WRAP_COLUMN &&
                        reference.cursorRow >= Screen::TEXT_ROWS)
                        expectedLeft.push_back(reference.text(1));
                    reference.put(static_cast<std::uint8_t>(c), attribute);
                }
                screen.putCharacters(text, attribute);
                break;
            }
            default: {
                const std::uint8_t c = character();
                if (reference.cursorColumn == Screen::PENDING_WRAP_COLUMN &&
                    reference.cursorRow >= Screen::TEXT_ROWS)
                    expectedLeft.push_back(reference.text(1));
                screen.putCharacter(c, attribute);
                reference.put(c, attribute);
            }
        }
        // Comparing every cell is slow, so it is done at step 0 and each 97th step after it. A
        // difference stops the test at once, since later steps would only spread it.
        if (step % 97 != 0) continue;
        SCOPED_TRACE(step);
        ASSERT_EQ(screen.cursorRow(), reference.cursorRow);
        ASSERT_EQ(screen.cursorColumn(), reference.cursorColumn);
        for (int row = 1; row <= Screen::ROWS; ++row) {
            ASSERT_EQ(screen.rowText(row), reference.text(row)) << "row " << row;
            for (int column = 1; column <= Screen::COLUMNS; ++column)
                ASSERT_EQ(screen.cell(row, column), reference.rows[row - 1][column - 1])
                    << "row " << row << " column " << column;
        }
    }
    // Guards the test itself: with few scrolls the comparisons above would prove little.
    EXPECT_GT(reference.scrolls, 1000u) << "the text area turned around many times";
    EXPECT_EQ(screen.scrollCount(), reference.scrolls);
    EXPECT_EQ(screen.clearCount(), static_cast<std::uint64_t>(expectedClears));
    EXPECT_EQ(leaving.clears, expectedClears);
    EXPECT_EQ(leaving.left, expectedLeft);
}

// A copy is a screen of its own: it shows what the original showed when it was taken.
TEST(Screen, ACopyAfterScrollsShowsTheSameRows) {
    Screen screen;
    for (int line = 0; line < 30; ++line) {
        screen.putCharacter(static_cast<std::uint8_t>('A' + line % 26), Attribute{});
        screen.newLine(Attribute{});
    }
    const Screen copy = screen;
    // Scrolls the original alone. Its rows must now match the copy's rows one further down, which
    // fails if the two share their cells or their scroll position.
    screen.newLine(Attribute{});
    for (int row = 1; row <= Screen::TEXT_ROWS - 1; ++row) {
        EXPECT_EQ(copy.cell(row, 1).character, 'A' + (row + 6) % 26) << "row " << row;
        EXPECT_EQ(screen.rowText(row), copy.rowText(row + 1)) << "row " << row;
    }
}

}  // namespace
}  // namespace console
