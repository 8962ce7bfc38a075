#include "drawing/terminal_cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

#include "testing/cursor_moves.h"
#include "testing/emulator_feed.h"
#include "testing/terminal_emulator.h"
#include "tty/terminal_capabilities.h"
#include "tty/terminfo_entry.h"

namespace terminal {
namespace {

// The move takes the terminal's cursor to the cell, from every cursor state to every
// target, on every kind of description; on the built-in one, from a known place, in the
// fewest bytes any VT100 move takes.
TEST(ShortestMove, LandsOnTheCellAndIsTheShortestOnTheBuiltInDescription) {
    std::vector<TerminalCapabilities> descriptions{TerminalCapabilities::builtInAnsi()};
    for (const char* name : {"xterm-256color", "screen", "vt100", "linux"}) {
        const std::optional<TerminfoEntry> entry = TerminfoEntry::load(name);
        ASSERT_TRUE(entry) << name;
        TerminalDescription description = describe(*entry);
        descriptions.push_back(TerminalCapabilities::from(description));
        // and the same without its relative moves
        for (const char* move : {"cuu", "cud", "cuf", "cub", "cuf1", "home"})
            description.strings.erase(move);
        descriptions.push_back(TerminalCapabilities::from(description));
    }
    std::mt19937 random(7);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (const TerminalCapabilities& can : descriptions) {
        const TerminalSequences sequences(can);
        for (int trial = 0; trial < 2000; ++trial) {
            TerminalViewport placed{pick(1, 120), pick(1, 130), 0};
            placed.rowOffset = placed.offsetLimit(pick(-30, 30));
            // Rows the terminal shows, and for the cursor also the terminal's first row
            // above the screen (after the scroll region has homed it).
            const int first = placed.firstShownRow();
            const int last = placed.lastShownRow();
            TerminalCursor cursor;
            cursor.known = pick(0, 9) > 0;
            cursor.row = pick(std::min(first, 1 - placed.rowOffset), last);
            cursor.column = pick(1, std::min(80, placed.columns));
            cursor.atEdge = pick(0, 4) == 0;
            if (cursor.atEdge) cursor.column = placed.columns;
            const int row = pick(first, last);
            const int column = pick(1, std::min(80, placed.columns));

            // The terminal as the renderer sets it up: autowrap off, the scroll region
            // ending with the text area; after a character in the last column the cursor
            // on it, or just past it.
            testing_support::TerminalEmulator terminal{placed.rows, placed.columns};
            terminal.cursorPastLastColumn = pick(0, 1) == 1;
            terminal.lineFeedReturns = pick(0, 1) == 1;
            std::string setUp = "\x1b[?7l";
            if (placed.regionBottom() != 0) setUp += sequences.scrollRegion(placed.regionBottom());
            testing_support::feedAll(terminal, setUp);
            const int terminalRow = cursor.row + placed.rowOffset;
            terminal.placeCursor(terminalRow, cursor.atEdge ? placed.columns : cursor.column);
            if (cursor.atEdge) testing_support::feedAll(terminal, "x");
            if (!cursor.known) terminal.placeCursor(pick(1, placed.rows), pick(1, placed.columns));

            const std::string move = shortestMove(cursor, row, column, placed, sequences);
            testing_support::feedAll(terminal, move);
            const auto where = [&] {
                return ::testing::Message() << can.name << ": from " << cursor.row << ","
                                            << cursor.column << (cursor.known ? "" : " (unknown)")
                                            << (cursor.atEdge ? " (at the edge)" : "") << " to "
                                            << row << "," << column << " on " << placed.rows << "x"
                                            << placed.columns << " offset " << placed.rowOffset;
            };
            ASSERT_EQ(terminal.cursorRow(), row + placed.rowOffset) << where();
            ASSERT_EQ(terminal.cursorColumn(), column) << where();
            if (can.ansiShortForms && cursor.known && !cursor.atEdge) {
                ASSERT_EQ(static_cast<int>(move.size()),
                          testing_support::shortestMoveBytes({terminalRow, cursor.column},
                                                             {row + placed.rowOffset, column},
                                                             terminal.scrollBottom()))
                    << where();
            }
        }
    }
}

}  // namespace
}  // namespace terminal
