#include "terminal/terminal_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "terminal/cp437.h"
#include "testing/emulator_feed.h"
#include "testing/random_screen_changes.h"
#include "testing/terminal_emulator.h"
#include "testing/terminal_shows_model.h"

namespace terminal {
namespace {

using testing_support::feedAll;
using testing_support::TerminalEmulator;

constexpr console::Attribute GREY{7, 0, false};

console::Attribute colours(int foreground, int background, bool blink = false) {
    return console::Attribute{static_cast<std::uint8_t>(foreground),
                              static_cast<std::uint8_t>(background), blink};
}

void write(console::Screen& screen, std::string_view text, console::Attribute attribute = GREY) {
    for (char c : text) screen.putCharacter(static_cast<std::uint8_t>(c), attribute);
}

// The model's rows the terminal shows when its row 1 is the terminal's row 1 + offset:
// all 25 on a taller terminal, on 24 rows or fewer those of the text area that fit.
int firstShown(int rowOffset) {
    return std::max(1, 1 - rowOffset);
}
int lastShown(const TerminalEmulator& terminal, int rowOffset) {
    return std::min(terminal.rows() - rowOffset, terminal.rows() > 24 ? 25 : 24);
}

// The terminal shows the model (testing_support::whereNotShown), with autowrap off and
// the scroll region ending with the text area; where the program has not written, text
// from before the program may still show when `foreignAllowed`. The model's row r is
// the terminal's row r + `rowOffset`.
void expectShowsModel(const TerminalEmulator& terminal, const console::Screen& screen,
                      bool foreignAllowed, const std::string& context, int rowOffset = 0) {
    const TerminalViewport viewport{terminal.rows(), terminal.columns(), rowOffset};
    EXPECT_EQ(testing_support::whereNotShown(terminal.picture(), screen,
                                             TerminalCapabilities::builtInAnsi(), viewport,
                                             foreignAllowed),
              "")
        << context;
    EXPECT_FALSE(terminal.autowrap()) << context;
    EXPECT_EQ(terminal.scrollTop(), 1) << context;
    EXPECT_EQ(terminal.scrollBottom(), terminal.rows() > 24 ? 24 + rowOffset : terminal.rows())
        << context;
}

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

TEST(TerminalRenderer, ATwentyFourRowTerminalScrollsWholeAndLeavesRowTwentyFiveOut) {
    console::Screen screen;
    screen.clear(GREY);
    TerminalRenderer renderer{24, 80};
    std::string out;
    renderer.render(screen, out);
    EXPECT_EQ(out, "\x1b[?7l\x1b[H\x1b[0;40m\x1b[J");  // no scroll region

    out.clear();
    screen.setCell(25, 1, console::Cell{'K', GREY});
    renderer.render(screen, out);
    EXPECT_EQ(out, "");

    screen.moveCursor(24, 1);
    write(screen, "Z");
    out.clear();
    renderer.render(screen, out);
    EXPECT_EQ(out, "\x1b[24H\x1b[37mZ");

    screen.newLine(GREY);
    out.clear();
    renderer.render(screen, out);
    EXPECT_EQ(out, "\b\n");
}

TEST(TerminalRenderer, ASixtyByTwentyTerminalDrawsOnlyWhatFits) {
    console::Screen screen;
    screen.clear(GREY);
    TerminalRenderer renderer{20, 60};
    std::string out;
    renderer.render(screen, out);
    EXPECT_EQ(out, "\x1b[?7l\x1b[H\x1b[0;40m\x1b[J");

    screen.setCell(5, 61, console::Cell{'X', GREY});
    screen.moveCursor(21, 1);
    write(screen, "R21");
    screen.moveCursor(1, 1);
    out.clear();
    renderer.render(screen, out);
    EXPECT_EQ(out, "") << "nothing of it is inside the terminal";

    // the terminal's rows scroll and its new bottom row shows what came up from row 21
    screen.scrollTextArea(GREY);
    out.clear();
    renderer.render(screen, out);
    EXPECT_EQ(out, "\x1b[20H\n\x1b[37mR21\x1b[H");

    screen.moveCursor(2, 70);
    out.clear();
    renderer.render(screen, out);
    EXPECT_EQ(out, "\n\x1b[59C") << "the cursor stops at the terminal's last column";
}

// The opening screen on a terminal of 20 rows and 70 columns: its rows are cut at the
// edge, and its prompt stands on the text area's row 24. Both kinds of terminal: those
// that keep the cursor on the last column after a character there, and those that put
// it just past.
TEST(TerminalRenderer, TypingAtAPromptOnAShortNarrowTerminalChangesOnlyThePromptRow) {
    for (const bool pastLastColumn : {false, true}) {
        SCOPED_TRACE(pastLastColumn ? "cursor past the last column" : "cursor on the last column");
        TerminalEmulator terminal{20, 70};
        terminal.cursorPastLastColumn = pastLastColumn;
        console::Screen screen;
        screen.clear(GREY);
        TerminalRenderer renderer{20, 70};
        std::string out;
        for (int row = 1; row <= 23; ++row) {
            std::string text = "row " + std::to_string(row) + " ";
            while (text.size() < 80) text += "avviare i tentativi ";
            write(screen, text.substr(0, 80));
        }
        write(screen, "PER AVVIARE L'ELABORAZIONE PREMERE IL TASTO INVIO ");
        ASSERT_EQ(screen.cursorRow(), 24);
        renderer.render(screen, out);
        feedAll(terminal, out);
        ASSERT_EQ(renderer.rowOffset(), -4) << "rows 5-24 on the terminal's 20";
        expectShowsModel(terminal, screen, false, "the prompt", -4);
        const TerminalEmulator before = terminal;

        for (char typed : std::string("abc")) {
            write(screen, std::string(1, typed));
            out.clear();
            renderer.render(screen, out);
            feedAll(terminal, out);
        }
        expectShowsModel(terminal, screen, false, "typed", -4);
        for (int row = 1; row <= 19; ++row)
            EXPECT_EQ(terminal.rowText(row), before.rowText(row)) << "row " << row;
        EXPECT_EQ(terminal.rowText(20, 1, 53),
                  "PER AVVIARE L'ELABORAZIONE PREMERE IL TASTO INVIO abc");
        EXPECT_EQ(terminal.cursorRow(), 20);
        EXPECT_EQ(terminal.cursorColumn(), 54);

        // An answer typed past the edge, then Home and a letter over its first one: the
        // cursor comes back from the edge to the column it belongs in.
        for (int i = 0; i < 25; ++i) {
            write(screen, "x");
            out.clear();
            renderer.render(screen, out);
            feedAll(terminal, out);
        }
        screen.moveCursor(24, 51);
        out.clear();
        renderer.render(screen, out);
        feedAll(terminal, out);
        write(screen, "Z");
        out.clear();
        renderer.render(screen, out);
        feedAll(terminal, out);
        expectShowsModel(terminal, screen, false, "overwritten", -4);
        EXPECT_EQ(terminal.rowText(20, 51), "Zbc" + std::string(17, 'x'));
    }
}

// 40 rows, the program started on row 30: the screen's row 24 is there, the rows above
// keep what they showed and scroll away with the text area, row 25 stays below it; a
// cleared screen starts again at the top.
TEST(TerminalRenderer, ATallTerminalHoldsTheScreenWhereTheProgramStarted) {
    TerminalEmulator terminal{40, 120};
    terminal.fillWithForeignText();
    const TerminalEmulator before = terminal;
    terminal.placeCursor(30, 1);
    console::Screen screen;
    TerminalRenderer renderer{40, 120};
    renderer.setRowOffset(6);
    screen.moveCursor(24, 1);
    write(screen, "FIRST", colours(14, 0));
    screen.newLine(GREY);  // the text area scrolls once
    write(screen, "SECOND");
    screen.setCell(console::Screen::KEY_LABEL_ROW, 1, console::Cell{'K', GREY});
    std::string out;
    renderer.render(screen, out);
    feedAll(terminal, out);
    EXPECT_EQ(terminal.scrollBottom(), 30);
    expectShowsModel(terminal, screen, true, "started low", 6);
    // what stood on rows 2-29 is now one row higher; row 29 shows FIRST, 30 SECOND
    for (int row = 1; row <= 28; ++row)
        EXPECT_EQ(terminal.rowText(row), before.rowText(row + 1)) << "row " << row;
    EXPECT_EQ(terminal.rowText(29, 1, 5), "FIRST");
    EXPECT_EQ(terminal.rowText(30, 1, 6), "SECOND");
    EXPECT_EQ(terminal.rowText(31, 1, 1), "K");
    EXPECT_EQ(terminal.rowText(31, 2), before.rowText(31, 2)) << "nothing erased";
    EXPECT_EQ(terminal.rowText(32), before.rowText(32)) << "nothing erased below the screen";

    screen.clear(GREY);
    write(screen, "TOP");
    out.clear();
    renderer.render(screen, out);
    feedAll(terminal, out);
    EXPECT_EQ(renderer.rowOffset(), 0);
    expectShowsModel(terminal, screen, false, "cleared", 0);
    for (int row = 1; row <= 40; ++row)
        for (int column = 1; column <= 120; ++column)
            ASSERT_FALSE(terminal.at(row, column).foreign) << row << "," << column;

    feedAll(terminal, renderer.restoreSequence());
    EXPECT_EQ(terminal.scrollBottom(), 40);
    EXPECT_EQ(terminal.cursorRow(), 2);
}

TEST(TerminalRenderer, WhatTheTerminalShowedStaysWhereTheProgramHasNotWritten) {
    TerminalEmulator terminal{25, 80};
    terminal.fillWithForeignText();
    terminal.placeCursor(10, 1);
    console::Screen screen;
    screen.moveCursor(10, 1);
    write(screen, "HELLO", colours(14, 0));
    screen.newLine(GREY);

    TerminalRenderer renderer{25, 80};
    std::string out;
    renderer.render(screen, out);
    EXPECT_EQ(out, "\x1b[?7l\x1b[1;24r\x1b[9B\x1b[0;93;40mHELLO\r\n");
    feedAll(terminal, out);
    // the rows below the start and the key-label row included
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            EXPECT_EQ(terminal.at(row, column).foreign, row != 10 || column > 5)
                << row << "," << column;
    expectShowsModel(terminal, screen, true, "from row 10 on");
}

struct Start {
    int row, column, lines;
};

TEST(TerminalRenderer, TextBeforeTheStartMovesUpWithTheScrollsAndIsNeverDrawnOver) {
    const Start starts[] = {{10, 1, 3}, {10, 5, 3},  {1, 1, 30}, {20, 1, 10},
                            {24, 1, 1}, {24, 40, 2}, {5, 30, 40}};
    for (const Start& start : starts) {
        SCOPED_TRACE(::testing::Message() << "start " << start.row << "," << start.column << ", "
                                          << start.lines << " lines");
        TerminalEmulator terminal{25, 80};
        terminal.fillWithForeignText();
        const TerminalEmulator before = terminal;
        console::Screen screen;
        screen.moveCursor(start.row, start.column);
        for (int line = 0; line < start.lines; ++line) {
            write(screen, "line " + std::to_string(line), colours(14, 0));
            screen.newLine(GREY);
        }
        TerminalRenderer renderer{25, 80};
        std::string out;
        renderer.render(screen, out);
        feedAll(terminal, out);

        const int scrolls = static_cast<int>(screen.scrollCount());
        for (int row = 1; row <= 24; ++row) {
            for (int column = 1; column <= 80; ++column) {
                const int originalRow = row + scrolls;
                const bool beforeStart =
                    originalRow < start.row || (originalRow == start.row && column < start.column);
                // Rows scrolled in at the bottom come in blank; elsewhere only what the
                // program wrote replaces what was there.
                const bool scrolledIn = row > 24 - scrolls;
                const bool kept =
                    beforeStart || (!scrolledIn && screen.cell(row, column) == console::Cell{});
                EXPECT_EQ(terminal.at(row, column).foreign, kept) << row << "," << column;
                if (!beforeStart) continue;
                EXPECT_EQ(terminal.at(row, column).glyph(), before.at(originalRow, column).glyph())
                    << row << "," << column;
            }
        }
        EXPECT_EQ(terminal.rowText(25), before.rowText(25)) << "the key-label row is kept";
        expectShowsModel(terminal, screen, true, "after the start");
    }
}

TEST(TerminalRenderer, TextWrittenAndRubbedOutAboveTheStartLeavesTheRestOfThatRowAlone) {
    TerminalEmulator terminal{25, 80};
    terminal.fillWithForeignText();
    const TerminalEmulator before = terminal;
    console::Screen screen;
    screen.moveCursor(10, 1);
    write(screen, "HELLO");
    TerminalRenderer renderer{25, 80};
    std::string out;
    renderer.render(screen, out);
    feedAll(terminal, out);

    screen.moveCursor(3, 1);
    write(screen, "ABCDEFGH");
    out.clear();
    renderer.render(screen, out);
    feedAll(terminal, out);
    EXPECT_EQ(terminal.rowText(3, 1, 8), "ABCDEFGH");

    for (int column = 1; column <= 8; ++column) screen.setCell(3, column, console::Cell{});
    out.clear();
    renderer.render(screen, out);
    feedAll(terminal, out);
    EXPECT_EQ(terminal.rowText(3, 1, 8), "        ");
    EXPECT_EQ(terminal.rowText(3, 9), before.rowText(3, 9));
}

TEST(TerminalRenderer, ClearingTheScreenLeavesNothingOfWhatTheTerminalShowedBefore) {
    TerminalEmulator terminal{25, 80};
    terminal.fillWithForeignText();
    console::Screen screen;
    screen.moveCursor(12, 1);
    write(screen, "A");
    TerminalRenderer renderer{25, 80};
    std::string out;
    renderer.render(screen, out);
    feedAll(terminal, out);

    screen.clear(GREY);  // the default colours: the model looks as it did at start
    write(screen, "B");
    out.clear();
    renderer.render(screen, out);
    feedAll(terminal, out);
    expectShowsModel(terminal, screen, false, "after the clear");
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

TEST(TerminalRenderer, AfterAResizeEverythingIsDrawnInTheNewSize) {
    console::Screen screen;
    screen.clear(colours(7, 1));
    for (int row = 1; row <= 24; ++row) {
        screen.moveCursor(row, 1);
        write(screen, "row " + std::to_string(row) + " of the text area", colours(14, 1));
    }
    screen.setCell(25, 2, console::Cell{'K', GREY});
    TerminalRenderer renderer{25, 80};
    std::string out;
    renderer.render(screen, out);

    struct Size {
        int rows, columns;
        int offset;  // the cursor stands on row 24: 20 rows show rows 5-24
    };
    for (const Size size : {Size{30, 100, 0}, Size{24, 80, 0}, Size{20, 60, -4}, Size{25, 80, 0}}) {
        SCOPED_TRACE(::testing::Message() << size.rows << "x" << size.columns);
        TerminalEmulator terminal{size.rows, size.columns};
        terminal.fillWithForeignText();  // whatever the terminal made of its old content
        renderer.resize(size.rows, size.columns);
        out.clear();
        renderer.render(screen, out);
        feedAll(terminal, out);
        EXPECT_EQ(renderer.rowOffset(), size.offset);
        expectShowsModel(terminal, screen, false, "resized", size.offset);
    }
}

}  // namespace
}  // namespace terminal
