#include "terminal/terminal_cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

#include "terminal/terminal_capabilities.h"
#include "terminal/terminfo_entry.h"

namespace terminal {
namespace {

// The renderer picks moves by their lengths and makes only the one it picks: the way
// made must be the way counted, from every cursor state to every target, on every kind
// of description.
TEST(ShortestMove, ItsLengthIsCountedExactly) {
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
        for (int trial = 0; trial < 3000; ++trial) {
            const TerminalViewport viewport{pick(1, 120), pick(1, 130), 0};
            TerminalViewport placed = viewport;
            placed.rowOffset = viewport.offsetLimit(pick(-30, 30));
            // Rows the terminal shows, and for the cursor also the terminal's first row
            // above the screen (after the scroll region has homed it).
            const int first = placed.firstShownRow();
            const int last = placed.lastShownRow();
            TerminalCursor cursor;
            cursor.known = pick(0, 9) > 0;
            cursor.row = pick(std::min(first, 1 - placed.rowOffset), last);
            cursor.column = pick(1, 80);
            cursor.atEdge = pick(0, 4) == 0;
            const int row = pick(first, last);
            const int column = pick(1, 80);
            std::string move;
            appendShortestMove(move, cursor, row, column, placed, sequences);
            const int counted =
                cursor.isAt(row, column)
                    ? 0
                    : moves::shortestWay(cursor, row, column, placed, sequences).length;
            ASSERT_EQ(counted, static_cast<int>(move.size()))
                << can.name << ": from " << cursor.row << "," << cursor.column
                << (cursor.known ? "" : " (unknown)") << (cursor.atEdge ? " (at the edge)" : "")
                << " to " << row << "," << column << " on " << placed.rows << "x" << placed.columns
                << " offset " << placed.rowOffset;
        }
    }
}

}  // namespace
}  // namespace terminal
