#pragma once

#include <vector>

#include "testing/terminal_emulator.h"

namespace testing_support {

// The fewest bytes that take the cursor from `from` to `to` with the VT100 moves, on any
// terminal whatever its newline mode: CR, LF from column 1 (elsewhere, in newline mode,
// it would also return the carriage; on the bottom row of the scroll region it scrolls
// instead), BS, ESC [ n A/B/C/D (n left out when 1; B stops at the bottom of the scroll
// region) and ESC [ row ; column H (each left out when 1). Tab stops are left out: they
// are the terminal's own setting.
int shortestMoveBytes(Position from, Position to, int scrollBottom);

// The same for every cell of a screen of `rows` x `columns` (row by row), found by
// searching every sequence of those moves: slow, the check of the one above.
std::vector<int> searchedMoveBytes(Position from, int scrollBottom, int rows, int columns);

// Bytes of the shortest SGR sequence that turns pen `from` into pen `to`: each changed
// colour or blink as its own parameter, or a reset (0) first when that is shorter.
int shortestAttributeBytes(const Pen& from, const Pen& to);

}  // namespace testing_support
