#pragma once

#include <string>

#include "console/screen.h"

namespace terminal {

// What the terminal draws new characters with; UNKNOWN where the terminal's own default
// is in force or nothing is known.
struct Pen {
    static constexpr int UNKNOWN = -1;
    int foreground = UNKNOWN;  // PC colour 0-15
    int background = UNKNOWN;  // PC colour 0-7
    int blink = UNKNOWN;       // 0 or 1

    friend bool operator==(const Pen&, const Pen&) = default;
};

// The pen the terminal has now, and whether the program has reset the attributes the
// terminal came with.
struct PenInUse {
    Pen pen;
    bool reset = false;
};

bool isBlank(std::uint8_t character);
int foregroundOf(const console::Cell& cell);
int backgroundOf(const console::Cell& cell);
int blinkOf(const console::Cell& cell);

// Every sequence the renderer sends, each built here and nowhere else (the list is in
// terminal_sequences.cpp).
class TerminalSequences {
  public:
    // Cursor moves; rows and columns are the terminal's, counted from 1.
    std::string cursorTo(int row, int column) const;
    std::string rowsUp(int n) const;
    std::string rowsDown(int n) const;
    // Along the row, from column `from` to column `to`.
    std::string columnsAcross(int from, int to) const;
    std::string columnsRight(int n) const;
    static constexpr char CARRIAGE_RETURN = '\r';
    static constexpr char LINE_FEED = '\n';

    // Erasing, in the current background.
    std::string eraseToEndOfScreen() const;
    std::string eraseToEndOfRow() const;
    std::string eraseToStartOfRow() const;

    std::string autowrapOff() const;
    std::string autowrapOn() const;
    // Scroll region from the terminal's row 1 to row `bottom`; the whole screen again.
    std::string scrollRegion(int bottom) const;
    std::string wholeScreenScrolls() const;
    std::string attributesReset() const;
    std::string cursorShown() const;

    // Makes the pen draw `cell` as it looks (for a blank, only its background), sending
    // only what changes.
    void usePenFor(const console::Cell& cell, PenInUse& inUse, std::string& out) const;
};

}  // namespace terminal
