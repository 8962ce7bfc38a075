#pragma once

#include "terminal_emulator.h"

namespace bench {

// A lower bound on the bytes that bring a VT100 terminal from one picture to the next,
// whatever the order of drawing, in five parts that no rendering can do without:
//   characters  every cell that must show a new character, in its UTF-8 bytes;
//   attributes  each pen those characters need other than the pen in force, at least
//               the shortest SGR of one parameter (3 to 5 bytes), and each background of
//               the new blanks that no such pen has;
//   blanks      the cells that must turn blank before the first or after the last new
//               character of their row: one byte each, or one erase (3 bytes or more)
//               for the row, or one erase for all the rows from there to the end;
//   moves       one byte to reach each run of new characters, except the run where the
//               cursor stands, one that a wrap from the row above leads into, and the
//               first run of a row beside a blank that is drawn anyway. The blanks to
//               draw between two runs of a row are paid by the byte that reaches the
//               second run (a blank written, or a move over them once erased);
//   scrolls     one line feed per row the text area scrolled, and a move to its bottom.
// The scroll count is the one that gives the smallest total. Lines and characters are
// never inserted or deleted (VT100 has no such sequences), and nothing is repeated by a
// sequence: each character drawn costs its own bytes.
struct FrameBound {
    long characters = 0;
    long attributes = 0;
    long blanks = 0;
    long moves = 0;
    long scrolls = 0;
    int scrolledRows = 0;

    long total() const { return characters + attributes + blanks + moves + scrolls; }
};

FrameBound smallestRendering(const TerminalPicture& before, const TerminalPicture& after);

}  // namespace bench
