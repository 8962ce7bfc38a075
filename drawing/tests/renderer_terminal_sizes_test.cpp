// The renderer on terminals of other sizes than 80x25, on a tall one where the program
// starts low, and where the terminal shows text from before the program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "drawing/terminal_renderer.h"
#include "drawing/tests/renderer_test_support.h"
#include "testing/emulator_feed.h"
#include "testing/terminal_emulator.h"

namespace terminal {
namespace {

using testing_support::feedAll;
using testing_support::TerminalEmulator;
using namespace renderer_test_support;

// A renderer and an emulated terminal of one size, side by side.
struct SizedTerminal {
    SizedTerminal(int rows, int columns) : terminal{rows, columns}, renderer{rows, columns} {}
    // Renders the screen and feeds what it sends to the terminal; returns those bytes.
    std::string show(const console::Screen& screen) {
        std::string out;
        renderer.render(screen, out);
        feedAll(terminal, out);
        return out;
    }
    TerminalEmulator terminal;
    TerminalRenderer renderer;
};

// The bytes each change sends on a terminal of one size, from a screen cleared in grey.
struct Change {
    const char* what;
    void (*make)(console::Screen&);
    std::vector<std::string> sent;  // any of these
};
struct SizeCase {
    int rows, columns;
    std::vector<Change> changes;
};

TEST(TerminalRenderer, OnEachSizeOnlyWhatFitsIsDrawnAndTheRowsScrollAlike) {
    const SizeCase cases[] = {
        // 24 rows: the whole terminal scrolls, row 25 is left out.
        {24,
         80,
         {{"cleared", [](console::Screen&) {}, {"\x1b[?7l\x1b[H\x1b[0;40m\x1b[J"}},  // no region
          {"the key-label row",
           [](console::Screen& s) {
               s.setCell(25, 1, console::Cell{'K', GREY});
           },
           {""}},
          {"row 24",
           [](console::Screen& s) {
               s.moveCursor(24, 1);
               write(s, "Z");
           },
           {"\x1b[24H\x1b[37mZ"}},
          // by a line feed at its bottom, the cursor taken back to column 1 by one byte
          {"a new line", [](console::Screen& s) { s.newLine(GREY); }, {"\b\n", "\r\n"}}}},
        // 60x20: what lies beyond the terminal is not drawn until it comes into sight.
        {20,
         60,
         {{"cleared", [](console::Screen&) {}, {"\x1b[?7l\x1b[H\x1b[0;40m\x1b[J"}},
          {"nothing of it inside the terminal",
           [](console::Screen& s) {
               s.setCell(5, 61, console::Cell{'X', GREY});
               s.moveCursor(21, 1);
               write(s, "R21");
               s.moveCursor(1, 1);
           },
           {""}},
          {"the rows scroll and the new bottom row shows what came up from row 21",
           [](console::Screen& s) { s.scrollTextArea(GREY); },
           {"\x1b[20H\n\x1b[37mR21\x1b[H"}},
          {"the cursor stops at the terminal's last column",
           [](console::Screen& s) { s.moveCursor(2, 70); },
           {"\n\x1b[59C"}}}},
    };
    for (const SizeCase& size : cases) {
        SizedTerminal shown{size.rows, size.columns};
        console::Screen screen;
        screen.clear(GREY);
        for (const Change& change : size.changes) {
            SCOPED_TRACE(::testing::Message()
                         << size.columns << "x" << size.rows << ", " << change.what);
            change.make(screen);
            EXPECT_THAT(shown.show(screen), ::testing::AnyOfArray(change.sent));
        }
    }
}

// The opening screen on a terminal of 20 rows and 70 columns: its rows are cut at the
// edge, and its prompt stands on the text area's row 24. Both kinds of terminal: those
// that keep the cursor on the last column after a character there, and those that put
// it just past.
TEST(TerminalRenderer, TypingAtAPromptOnAShortNarrowTerminalChangesOnlyThePromptRow) {
    for (const bool pastLastColumn : {false, true}) {
        SCOPED_TRACE(pastLastColumn ? "cursor past the last column" : "cursor on the last column");
        SizedTerminal shown{20, 70};
        TerminalEmulator& terminal = shown.terminal;
        terminal.cursorPastLastColumn = pastLastColumn;
        console::Screen screen;
        screen.clear(GREY);
        for (int row = 1; row <= 23; ++row) {
            std::string text = "row " + std::to_string(row) + " ";
            while (text.size() < 80) text += "avviare i tentativi ";
            write(screen, text.substr(0, 80));
        }
        write(screen, "PER AVVIARE L'ELABORAZIONE PREMERE IL TASTO INVIO ");
        ASSERT_EQ(screen.cursorRow(), 24);
        shown.show(screen);
        ASSERT_EQ(shown.renderer.rowOffset(), -4) << "rows 5-24 on the terminal's 20";
        expectShowsModel(terminal, screen, false, "the prompt", -4);
        const TerminalEmulator before = terminal;

        for (char typed : std::string("abc")) {
            write(screen, std::string(1, typed));
            shown.show(screen);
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
            shown.show(screen);
        }
        screen.moveCursor(24, 51);
        shown.show(screen);
        write(screen, "Z");
        shown.show(screen);
        expectShowsModel(terminal, screen, false, "overwritten", -4);
        EXPECT_EQ(terminal.rowText(20, 51), "Zbc" + std::string(17, 'x'));
    }
}

// 40 rows, the program started on row 30: the screen's row 24 is there, the rows above
// keep what they showed and scroll away with the text area, row 25 stays below it; a
// cleared screen starts again at the top.
TEST(TerminalRenderer, ATallTerminalHoldsTheScreenWhereTheProgramStarted) {
    SizedTerminal shown{40, 120};
    TerminalEmulator& terminal = shown.terminal;
    terminal.fillWithForeignText();
    const TerminalEmulator before = terminal;
    terminal.placeCursor(30, 1);
    console::Screen screen;
    shown.renderer.setRowOffset(6);
    screen.moveCursor(24, 1);
    write(screen, "FIRST", colours(14, 0));
    screen.newLine(GREY);  // the text area scrolls once
    write(screen, "SECOND");
    screen.setCell(console::Screen::KEY_LABEL_ROW, 1, console::Cell{'K', GREY});
    shown.show(screen);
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
    shown.show(screen);
    EXPECT_EQ(shown.renderer.rowOffset(), 0);
    expectShowsModel(terminal, screen, false, "cleared", 0);
    for (int row = 1; row <= 40; ++row)
        for (int column = 1; column <= 120; ++column)
            ASSERT_FALSE(terminal.at(row, column).foreign) << row << "," << column;

    feedAll(terminal, shown.renderer.restoreSequence());
    EXPECT_EQ(terminal.scrollBottom(), 40);
    EXPECT_EQ(terminal.cursorRow(), 2);
}

TEST(TerminalRenderer, WhatTheTerminalShowedStaysWhereTheProgramHasNotWritten) {
    SizedTerminal shown{25, 80};
    TerminalEmulator& terminal = shown.terminal;
    terminal.fillWithForeignText();
    terminal.placeCursor(10, 1);
    console::Screen screen;
    screen.moveCursor(10, 1);
    write(screen, "HELLO", colours(14, 0));
    screen.newLine(GREY);

    EXPECT_EQ(shown.show(screen), "\x1b[?7l\x1b[1;24r\x1b[9B\x1b[0;93;40mHELLO\r\n");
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
        SizedTerminal shown{25, 80};
        TerminalEmulator& terminal = shown.terminal;
        terminal.fillWithForeignText();
        const TerminalEmulator before = terminal;
        console::Screen screen;
        screen.moveCursor(start.row, start.column);
        for (int line = 0; line < start.lines; ++line) {
            write(screen, "line " + std::to_string(line), colours(14, 0));
            screen.newLine(GREY);
        }
        shown.show(screen);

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
    SizedTerminal shown{25, 80};
    TerminalEmulator& terminal = shown.terminal;
    terminal.fillWithForeignText();
    const TerminalEmulator before = terminal;
    console::Screen screen;
    screen.moveCursor(10, 1);
    write(screen, "HELLO");
    shown.show(screen);

    screen.moveCursor(3, 1);
    write(screen, "ABCDEFGH");
    shown.show(screen);
    EXPECT_EQ(terminal.rowText(3, 1, 8), "ABCDEFGH");

    for (int column = 1; column <= 8; ++column) screen.setCell(3, column, console::Cell{});
    shown.show(screen);
    EXPECT_EQ(terminal.rowText(3, 1, 8), "        ");
    EXPECT_EQ(terminal.rowText(3, 9), before.rowText(3, 9));
}

TEST(TerminalRenderer, ClearingTheScreenLeavesNothingOfWhatTheTerminalShowedBefore) {
    SizedTerminal shown{25, 80};
    shown.terminal.fillWithForeignText();
    console::Screen screen;
    screen.moveCursor(12, 1);
    write(screen, "A");
    shown.show(screen);

    screen.clear(GREY);  // the default colours: the model looks as it did at start
    write(screen, "B");
    shown.show(screen);
    expectShowsModel(shown.terminal, screen, false, "after the clear");
}

TEST(TerminalRenderer, AfterAResizeEverythingIsDrawnInTheNewSize) {
    console::Screen screen;
    screen.clear(colours(7, 1));
    for (int row = 1; row <= 24; ++row) {
        screen.moveCursor(row, 1);
        write(screen, "row " + std::to_string(row) + " of the text area", colours(14, 1));
    }
    screen.setCell(25, 2, console::Cell{'K', GREY});
    SizedTerminal shown{25, 80};
    shown.show(screen);

    struct Size {
        int rows, columns;
        int offset;  // the cursor stands on row 24: 20 rows show rows 5-24
    };
    for (const Size size : {Size{30, 100, 0}, Size{24, 80, 0}, Size{20, 60, -4}, Size{25, 80, 0}}) {
        SCOPED_TRACE(::testing::Message() << size.rows << "x" << size.columns);
        shown.terminal = TerminalEmulator{size.rows, size.columns};
        shown.terminal.fillWithForeignText();  // whatever the terminal made of its old content
        shown.renderer.resize(size.rows, size.columns);
        shown.show(screen);
        EXPECT_EQ(shown.renderer.rowOffset(), size.offset);
        expectShowsModel(shown.terminal, screen, false, "resized", size.offset);
    }
}

}  // namespace
}  // namespace terminal
