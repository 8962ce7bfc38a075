#include "drawing/terminal_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "drawing/tests/renderer_test_support.h"
#include "testing/emulator_feed.h"
#include "testing/terminal_emulator.h"

namespace terminal {
namespace {

using testing_support::feedAll;
using testing_support::TerminalEmulator;
using namespace renderer_test_support;

// A 25x80 terminal already showing a cleared screen in light grey on black.
class RendererOnClearedScreen : public ::testing::Test {
  protected:
    RendererOnClearedScreen() {
        screen.clear(GREY);
        renderer.render(screen, out);
        out.clear();
    }
    std::string render() {
        out.clear();
        renderer.render(screen, out);
        return out;
    }
    console::Screen screen;
    TerminalRenderer renderer{25, 80};
    std::string out;
};

TEST(TerminalRenderer, FirstDrawingOfAClearedScreenSetsUpTheTerminalAndErasesIt) {
    console::Screen screen;
    screen.clear(GREY);
    TerminalRenderer renderer{25, 80};
    std::string out;
    renderer.render(screen, out);
    // autowrap off, scroll region 1-24 (cursor home), colours reset to black background, erase
    EXPECT_EQ(out, "\x1b[?7l\x1b[1;24r\x1b[0;40m\x1b[J");
}

struct SmallChange {
    const char* what;
    std::function<void(console::Screen&)> change;
    const char* bytes;
};

TEST(TerminalRenderer, SmallChangesSendFewBytes) {
    const SmallChange cases[] = {
        {"a character at the cursor", [](console::Screen& s) { write(s, "A"); }, "\x1b[37mA"},
        {"a character away from the cursor",
         [](console::Screen& s) {
             s.setCell(5, 10, console::Cell{'X', GREY});
         },
         "\x1b[5;10H\x1b[37mX\x1b[H"},
        {"yellow", [](console::Screen& s) { write(s, "A", colours(14, 0)); }, "\x1b[93mA"},
        {"white on red blinking", [](console::Screen& s) { write(s, "A", colours(15, 4, true)); },
         "\x1b[97;41;5mA"},
        {"blue on cyan", [](console::Screen& s) { write(s, "A", colours(1, 3)); }, "\x1b[34;46mA"},
        {"brown on magenta", [](console::Screen& s) { write(s, "A", colours(6, 5)); },
         "\x1b[33;45mA"},
        {"a blank needs only its background",
         [](console::Screen& s) { write(s, " ", colours(14, 4)); }, "\x1b[41m "},
        {"a blank over a blank only moves the cursor",
         [](console::Screen& s) { write(s, " ", colours(14, 0)); }, " "},
        {"Ctrl+A typed as text shows its glyph", [](console::Screen& s) { write(s, "\x01"); },
         "\x1b[37m\xE2\x98\xBA"},
        {"ESC typed as text", [](console::Screen& s) { write(s, "\x1b"); }, "\x1b[37m\xE2\x86\x90"},
        {"BEL typed as text", [](console::Screen& s) { write(s, "\x07"); }, "\x1b[37m\xE2\x80\xA2"},
        {"code 0x7F", [](console::Screen& s) { write(s, "\x7f"); }, "\x1b[37m\xE2\x8C\x82"},
        {"e grave", [](console::Screen& s) { write(s, "\x8a"); }, "\x1b[37m\xC3\xA8"},
        {"code 0 is a blank", [](console::Screen& s) { write(s, std::string_view("\0", 1)); }, " "},
        {"the key-label row",
         [](console::Screen& s) {
             s.setCell(25, 1, console::Cell{'K', GREY});
         },
         "\x1b[25H\x1b[37mK\x1b[H"},
    };
    for (const SmallChange& c : cases) {
        SCOPED_TRACE(c.what);
        console::Screen fresh;
        fresh.clear(GREY);
        TerminalRenderer renderer{25, 80};
        std::string ignored;
        renderer.render(fresh, ignored);
        c.change(fresh);
        std::string bytes;
        renderer.render(fresh, bytes);
        EXPECT_EQ(bytes, c.bytes);
    }
}

TEST_F(RendererOnClearedScreen, NothingIsSentWhenNothingChanged) {
    EXPECT_EQ(render(), "");
    write(screen, "AB");
    render();
    EXPECT_EQ(render(), "");
    // the same character with the same colours written again changes nothing either
    screen.moveCursor(1, 1);
    write(screen, "AB");
    EXPECT_EQ(render(), "");
}

TEST_F(RendererOnClearedScreen, ColoursAreSentOnlyWhenTheyChangeAndOnlyThePartThatChanged) {
    write(screen, "AB");
    EXPECT_EQ(render(), "\x1b[37mAB");
    write(screen, "C");
    EXPECT_EQ(render(), "C");
    write(screen, "D", colours(14, 0));
    EXPECT_EQ(render(), "\x1b[93mD");
    write(screen, "E", colours(14, 0));
    EXPECT_EQ(render(), "E");
    write(screen, "F", colours(14, 1));
    EXPECT_EQ(render(), "\x1b[44mF");
    write(screen, "G", colours(14, 1, true));
    EXPECT_EQ(render(), "\x1b[5mG");
    write(screen, "H", colours(14, 1));
    EXPECT_EQ(render(), "\x1b[25mH");
}

struct CursorMove {
    int fromRow, fromColumn, toRow, toColumn;
    const char* bytes;
};

TEST_F(RendererOnClearedScreen, CursorMovesTakeTheShortestSequence) {
    // clang-format off
    const CursorMove cases[] = {
        {3, 10, 3, 11, " "},            // one blank written over is shorter than ESC [ C
        {3, 10, 3, 14, "\x1b[4C"},      // four blanks are not shorter
        {3, 10, 3, 30, "\x1b[20C"},
        {3, 10, 3, 9, "\b"},
        {3, 10, 3, 7, "\b\b\b"},
        {3, 10, 3, 5, "\x1b[5D"},
        {3, 10, 3, 1, "\r"},
        {3, 10, 4, 1, "\r\n"},
        {3, 1, 6, 1, "\n\n\n"},
        {3, 10, 4, 10, "\x1b[B"},       // ESC [ B keeps the column, LF would not everywhere
        {3, 10, 5, 1, "\r\n\n"},       // LF is only sent from column 1
        {1, 1, 10, 1, "\x1b[9B"},
        {10, 40, 12, 38, "\x1b[2B\b\b"},
        {3, 10, 2, 10, "\x1b[A"},
        {24, 1, 22, 1, "\x1b[2A"},
        {3, 10, 1, 1, "\x1b[H"},
        {20, 1, 1, 5, "\x1b[;5H"},
        {23, 1, 24, 1, "\n"},
        {24, 5, 25, 1, "\x1b[25H"},     // LF on row 24 would scroll the text area
        {3, 10, 3, 81, "\x1b[70C"},     // pending wrap shows in column 80
    };
    // clang-format on
    for (const CursorMove& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.fromRow << "," << c.fromColumn << " -> " << c.toRow << "," << c.toColumn);
        screen.moveCursor(c.fromRow, c.fromColumn);
        render();
        screen.moveCursor(c.toRow, c.toColumn);
        EXPECT_EQ(render(), c.bytes);
    }
}

TEST_F(RendererOnClearedScreen, UnchangedTextIsWrittenOverWhenThatIsShorterThanAMove) {
    screen.moveCursor(3, 1);
    write(screen, "HELLO");
    screen.moveCursor(3, 1);
    render();
    screen.setCell(3, 4, console::Cell{'X', GREY});
    EXPECT_EQ(render(), "HELX\r");
}

TEST_F(RendererOnClearedScreen, UnchangedCellsAtTheStartOfTheNextRowAreWrittenOverAfterCrLf) {
    screen.moveCursor(3, 1);
    write(screen, "HELLO");
    render();
    screen.moveCursor(4, 2);
    write(screen, "X");
    // CR LF and the blank already shown in column 1, rather than CR LF ESC [ C
    EXPECT_EQ(render(), "\r\n X");
}

TEST_F(RendererOnClearedScreen, TextInAnotherColourIsMovedOverNotWrittenOver) {
    screen.moveCursor(3, 1);
    write(screen, "H");
    write(screen, "E", colours(14, 0));
    write(screen, "LLO");
    screen.moveCursor(3, 1);
    render();
    screen.setCell(3, 4, console::Cell{'X', GREY});
    EXPECT_EQ(render(), "\x1b[3CX\r");
}

TEST_F(RendererOnClearedScreen, ScrolledTextAreaScrollsTheTerminalAndKeepsTheKeyLabelRow) {
    screen.setCell(25, 1, console::Cell{'K', GREY});
    screen.moveCursor(24, 1);
    write(screen, "Z");
    render();
    screen.newLine(GREY);
    EXPECT_EQ(render(), "\b\n");  // to column 1 of row 24, one LF; 'Z' and 'K' are not drawn again
}

TEST_F(RendererOnClearedScreen, ScrolledInRowTakesTheFillBackgroundFromTheErase) {
    screen.moveCursor(24, 1);
    write(screen, "Z");
    render();
    screen.newLine(colours(7, 4));
    EXPECT_EQ(render(), "\b\x1b[41m\n");
}

TEST_F(RendererOnClearedScreen, SeveralScrollsAreSentTogetherAndOnlyTheNewTextIsDrawn) {
    screen.moveCursor(24, 1);
    write(screen, "A");
    screen.newLine(GREY);
    write(screen, "B");
    screen.newLine(GREY);
    write(screen, "C");
    screen.newLine(GREY);
    EXPECT_EQ(render(), "\x1b[24H\n\n\n\x1b[3A\x1b[37mA\r\nB\r\nC\r\n");
}

TEST_F(RendererOnClearedScreen, MoreScrollsThanTextRowsSendOneLineFeedPerRowOnly) {
    for (int i = 0; i < 30; ++i) screen.scrollTextArea(GREY);
    EXPECT_EQ(render(), "\x1b[24H" + std::string(24, '\n') + "\x1b[H");
}

TEST_F(RendererOnClearedScreen, PendingWrapShowsTheCursorOnTheLastCharacter) {
    screen.moveCursor(2, 80);
    write(screen, "x");
    ASSERT_TRUE(screen.pendingWrap());
    EXPECT_EQ(render(), "\n\x1b[79C\x1b[37mx");
    write(screen, "y");
    EXPECT_EQ(render(), "\r\ny");
}

TEST_F(RendererOnClearedScreen, RestOfARowBecomingBlankIsErasedInOneSequence) {
    screen.moveCursor(5, 1);
    write(screen, "ONE TWO THREE");
    render();
    for (int column = 5; column <= 13; ++column)
        screen.setCell(5, column, console::Cell{' ', GREY});
    screen.moveCursor(5, 5);
    EXPECT_EQ(render(), "\x1b[9D\x1b[K");
}

TEST(TerminalRenderer, RestoreGivesBackTheTerminalWithTheCursorBelowWhatWasShown) {
    struct Case {
        const char* what;
        int terminalRows;
        std::function<void(console::Screen&)> draw;
        const char* sequence;
    };
    const Case cases[] = {
        {"text on row 3, cursor on the next row", 25,
         [](console::Screen& s) {
             s.moveCursor(3, 1);
             write(s, "ABC");
             s.newLine(GREY);
         },
         "\x1b[0m\x1b[r\x1b[?7h\x1b[4H"},
        {"cursor after the text", 25,
         [](console::Screen& s) {
             s.moveCursor(3, 1);
             write(s, "ABC");
         },
         "\x1b[0m\x1b[r\x1b[?7h\x1b[4H"},
        {"a red band lower than the cursor", 25,
         [](console::Screen& s) {
             s.moveCursor(10, 1);
             write(s, "   ", colours(7, 4));
             s.moveCursor(5, 1);
         },
         "\x1b[0m\x1b[r\x1b[?7h\x1b[11H"},
        {"key labels on the last row", 25,
         [](console::Screen& s) {
             s.setCell(25, 1, console::Cell{'K', GREY});
         },
         "\x1b[0m\x1b[r\x1b[?7h\x1b[25H\n"},
        {"24 rows, no scroll region was set", 24,
         [](console::Screen& s) {
             s.moveCursor(3, 1);
             write(s, "ABC");
         },
         "\x1b[0m\x1b[?7h\x1b[4H"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        console::Screen screen;
        screen.clear(GREY);
        c.draw(screen);
        TerminalRenderer renderer{c.terminalRows, 80};
        std::string out;
        renderer.render(screen, out);
        EXPECT_EQ(renderer.restoreSequence(), c.sequence);
    }
    EXPECT_EQ(TerminalRenderer(25, 80).restoreSequence(), "") << "nothing set, nothing to undo";
}

// A line of the results screen: columns 1-79 in the table's colours, column 80 as cleared.
void writeTableLine(console::Screen& screen, int row, std::string_view first,
                    std::string_view second, console::Attribute attribute) {
    screen.moveCursor(row, 1);
    write(screen, first, attribute);
    while (screen.cursorColumn() < 50) write(screen, " ", attribute);
    write(screen, second, attribute);
    while (screen.cursorColumn() < 80) write(screen, " ", attribute);
}

TEST_F(RendererOnClearedScreen, ATableLineIsErasedInItsColourAndOnlyItsTextDrawn) {
    writeTableLine(screen, 3, "colonna", "L (m)", colours(7, 4));
    // To column 79 of row 3, the red erase from the start of the row to there, back to
    // column 1, the text, a move over the erased blanks, the text, and the cursor to
    // column 80, which keeps its black: 7 + 5 + 4 + 1 + 5 + 7 + 5 + 5 + 5 = 44 bytes, where
    // drawing every cell of the line takes 2 + 8 + 79 = 89.
    EXPECT_EQ(render(), "\x1b[3;79H\x1b[41m\x1b[1K\r\x1b[37mcolonna\x1b[42CL (m)\x1b[25C");
}

// A row drawn before that becomes a table line in its middle: erased from its start up
// to the last coloured blank, the unchanged text before the change is drawn again.
TEST(TerminalRenderer, TextBeforeAChangeErasedFromTheStartOfItsRowIsDrawnAgain) {
    console::Screen screen;
    screen.clear(GREY);
    screen.moveCursor(5, 1);
    write(screen, "abcdefghi");
    screen.moveCursor(5, 66);
    write(screen, "the end of a row");
    TerminalRenderer renderer{25, 80};
    TerminalEmulator terminal{25, 80};
    std::string out;
    renderer.render(screen, out);
    feedAll(terminal, out);
    for (int column = 10; column <= 65; ++column)
        screen.setCell(5, column, console::Cell{' ', colours(7, 1)});
    out.clear();
    renderer.render(screen, out);
    feedAll(terminal, out);
    EXPECT_NE(out.find("\x1b[1K"), std::string::npos) << "erased from the start of the row";
    expectShowsModel(terminal, screen, false, "the row erased from its start");
}

TEST(TerminalRenderer, TableLinesBelowEachOtherAreErasedUpToTheirLastColumn) {
    console::Screen screen;
    screen.clear(GREY);
    TerminalRenderer renderer{25, 80};
    TerminalEmulator terminal{25, 80};
    std::string out;
    renderer.render(screen, out);
    feedAll(terminal, out);
    out.clear();
    for (int row = 3; row <= 12; ++row)
        writeTableLine(screen, row, " " + std::to_string(row - 2), "0.100E+01", colours(7, 4));
    renderer.render(screen, out);
    feedAll(terminal, out);
    expectShowsModel(terminal, screen, false, "table lines");
    // Erasing from the start of the row to column 79 keeps column 80 black: one colour
    // change for the whole table, not two on every line.
    EXPECT_NE(out.find("\x1b[1K"), std::string::npos);
    const std::size_t colourChanges =
        static_cast<std::size_t>(std::count(out.begin(), out.end(), 'm'));
    EXPECT_LE(colourChanges, 2u) << out;
    // Per line at most: a move to column 79 (8), ESC [ 1 K (4), CR, the 11 characters of
    // the line and one move between them (5); then the two colours and the cursor's last
    // move (8). Drawing every cell would take some 80 bytes a line.
    EXPECT_LE(out.size(), 10u * (8 + 4 + 1 + 11 + 5) + 10 + 8);
}

TEST(TerminalRenderer, AClearedScreenIsErasedInTheBackgroundThatLeavesLeastToDraw) {
    // Most blanks are red, but column 80 and the rows below the table are black: erasing
    // in black and the table lines in red costs less than erasing all in red.
    console::Screen screen;
    screen.clear(GREY);
    for (int row = 1; row <= 20; ++row)
        writeTableLine(screen, row, "colonna", "B (Tesla)", colours(7, 4));
    screen.clear(GREY);
    for (int row = 1; row <= 20; ++row)
        writeTableLine(screen, row, "colonna", "B (Tesla)", colours(7, 4));
    TerminalRenderer renderer{25, 80};
    TerminalEmulator terminal{25, 80};
    std::string out;
    renderer.render(screen, out);
    feedAll(terminal, out);
    expectShowsModel(terminal, screen, false, "after the clear");
    EXPECT_EQ(out.substr(0, 22), "\x1b[?7l\x1b[1;24r\x1b[0;40m\x1b[J");
}

// Bytes for a full 80x24 screen of text against the 1920 characters themselves.
TEST_F(RendererOnClearedScreen, AFullScreenOfTextCostsLittleMoreThanItsCharacters) {
    const std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int i = 0; i < 80 * 24; ++i)
        write(screen, letters.substr(static_cast<std::size_t>(i) % letters.size(), 1));
    const std::size_t bytes = render().size();
    // "ESC [ 37 m" once, the characters, CR LF between the 24 rows
    EXPECT_EQ(bytes, 5u + 1920u + 23u * 2u);
    std::cout << "full 80x24 screen of letters: " << bytes << " bytes for 1920 characters, ratio "
              << static_cast<double>(bytes) / 1920.0 << "\n";

    // Words with blanks between them: the blanks already shown are written over or moved over.
    const std::string_view words = "Il programma lavora per tentativi, variando il valore. ";
    console::Screen prose;
    prose.clear(GREY);
    TerminalRenderer proseRenderer{25, 80};
    std::string proseBytes;
    proseRenderer.render(prose, proseBytes);
    proseBytes.clear();
    for (int i = 0; i < 80 * 24; ++i)
        write(prose, words.substr(static_cast<std::size_t>(i) % words.size(), 1));
    proseRenderer.render(prose, proseBytes);
    std::cout << "full 80x24 screen of words: " << proseBytes.size()
              << " bytes for 1920 characters, ratio "
              << static_cast<double>(proseBytes.size()) / 1920.0 << "\n";
    EXPECT_LT(proseBytes.size(), 1920u * 11 / 10);

    // The same screen arriving line by line from the bottom row, as the opening text does.
    console::Screen scrolled;
    scrolled.clear(GREY);
    TerminalRenderer renderer{25, 80};
    std::string out;
    renderer.render(scrolled, out);
    out.clear();
    scrolled.moveCursor(24, 1);
    for (int line = 0; line < 24; ++line) {
        for (int i = 0; i < 80; ++i)
            write(scrolled,
                  words.substr(static_cast<std::size_t>(line * 80 + i) % words.size(), 1));
        if (line < 23) scrolled.newLine(GREY);
    }
    renderer.render(scrolled, out);
    std::cout << "the same text scrolled in: " << out.size() << " bytes, ratio "
              << static_cast<double>(out.size()) / 1920.0 << "\n";
    EXPECT_LT(out.size(), 1920u * 11 / 10);
}

}  // namespace
}  // namespace terminal
