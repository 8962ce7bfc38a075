#include "testing/terminal_emulator.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_support {
namespace {

struct Erase {
    const char* what;
    const char* bytes;
    int row, fromColumn, toColumn;  // the erased cells
};

// An erase fills with the current background only on a terminal with background colour
// erase; elsewhere with the terminal's default, whatever the pen. Scrolling in a row is
// an erase too.
TEST(TerminalEmulator, ErasesTakeTheBackgroundOnlyWithBackColourErase) {
    const Erase cases[] = {
        {"to the end of the row", "\x1b[3;4H\x1b[41m\x1b[K", 3, 4, 10},
        {"from the start of the row", "\x1b[3;4H\x1b[41m\x1b[1K", 3, 1, 4},
        {"to the end of the screen", "\x1b[5;9H\x1b[41m\x1b[J", 5, 9, 10},
        {"a row scrolled in", "\x1b[5H\x1b[41m\n", 5, 1, 10},
    };
    for (const Erase& c : cases) {
        for (const bool bce : {true, false}) {
            SCOPED_TRACE(::testing::Message() << c.what << (bce ? ", bce" : ", no bce"));
            TerminalEmulator terminal(5, 10);
            terminal.backColourErase = bce;
            terminal.fillWithForeignText();
            terminal.feed(c.bytes);
            EXPECT_TRUE(terminal.notUnderstood().empty());
            for (int column = c.fromColumn; column <= c.toColumn; ++column) {
                const TerminalCell& cell = terminal.at(c.row, column);
                EXPECT_TRUE(cell.blank() && !cell.foreign) << "column " << column;
                EXPECT_EQ(cell.pen.background, bce ? 1 : Pen::DEFAULT) << "column " << column;
            }
            if (c.fromColumn > 1) {
                EXPECT_TRUE(terminal.at(c.row, c.fromColumn - 1).foreign);
            }
        }
    }
}

TEST(TerminalEmulator, EveryCellKeepsTheColoursAndAttributesItWasDrawnWith) {
    TerminalEmulator terminal(2, 10);
    terminal.feed("\x1b[0;93;41mA\x1b[5mB\x1b[0m\x1b[1;7mC\x1b(B\x1b[m\x0f D");
    EXPECT_TRUE(terminal.notUnderstood().empty());
    EXPECT_EQ(terminal.rowText(1, 1, 5), "ABC D");
    EXPECT_EQ(terminal.at(1, 1).pen, (Pen{11, 1, false, false, false}));
    EXPECT_EQ(terminal.at(1, 2).pen, (Pen{11, 1, true, false, false}));
    EXPECT_EQ(terminal.at(1, 3).pen, (Pen{Pen::DEFAULT, Pen::DEFAULT, false, true, true}));
    EXPECT_EQ(terminal.at(1, 5).pen, Pen{});
}

// ESC [ r, or the region from row 1 to the last, gives the whole screen back to
// scrolling whatever its height, a single row included, and homes the cursor.
TEST(TerminalEmulator, TheWholeScreenScrollsAgainOnAnyHeight) {
    for (const int rows : {1, 2, 30}) {
        for (const std::string& bytes :
             {std::string("\x1b[r"), "\x1b[1;" + std::to_string(rows) + "r"}) {
            SCOPED_TRACE(::testing::Message() << rows << " rows, ESC" << bytes.substr(1));
            TerminalEmulator terminal(rows, 10);
            terminal.placeCursor(rows, 5);
            terminal.feed(bytes);
            EXPECT_TRUE(terminal.notUnderstood().empty());
            EXPECT_EQ(terminal.scrollTop(), 1);
            EXPECT_EQ(terminal.scrollBottom(), rows);
            EXPECT_EQ(terminal.picture().cursor, (Position{1, 1}));
        }
    }
}

TEST(TerminalEmulator, AnythingElseIsReportedAsNotUnderstood) {
    for (const char* bytes : {"\x1b[?1049h",
                              "\x1b"
                              "c",
                              "\x01", "\x1b[3;3r", "\x1b(0"}) {
        TerminalEmulator terminal(4, 10);
        terminal.feed(bytes);
        EXPECT_FALSE(terminal.notUnderstood().empty()) << bytes;
    }
}

}  // namespace
}  // namespace testing_support
