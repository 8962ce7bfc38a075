#pragma once

#include "terminal_emulator.h"

namespace bench {

// The fewest bytes the tool finds that bring a VT100 terminal from one picture to the
// next when the changes are drawn in reading order, as a renderer that compares the two
// pictures would: every cell that looks different is drawn (a character in its UTF-8
// bytes, a blank as one byte) unless an erase does it for less: of the screen, in any
// background, before anything is drawn; of a row, in the background most of its new
// blanks have, from its first change to the end or from its start to its last such blank
// (ESC [ 1 K), before its cells are drawn; the pen changes with the shortest SGR; the cursor goes
// from one run of changes to the next with the shortest VT100 move or by printing again the
// unchanged cells between, whichever is shorter. The frame may start by scrolling the text area
// (one LF per row at its bottom) or by erasing the screen; the cheapest of these ways is
// the one counted. A reference made independently of the program's renderer.
long idealRendering(const TerminalPicture& before, const TerminalPicture& after);

}  // namespace bench
