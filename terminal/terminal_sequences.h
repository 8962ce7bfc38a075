#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "terminal/terminal_capabilities.h"

namespace terminal {

// What the terminal draws new characters with, in the program's colours as this terminal
// shows them (see TerminalSequences::foregroundOf); UNKNOWN where the terminal's own
// default is in force or nothing is known.
// Small, since the renderer keeps one for every cell the terminal shows.
struct Pen {
    static constexpr std::int8_t UNKNOWN = -1;
    std::int8_t foreground = UNKNOWN;  // PC colour 0-15
    std::int8_t background = UNKNOWN;  // PC colour 0-7
    std::int8_t blink = UNKNOWN;       // 0 or 1

    friend bool operator==(const Pen&, const Pen&) = default;
};

// The pen the terminal has now, and whether the program has reset the attributes the
// terminal came with.
struct PenInUse {
    Pen pen;
    bool reset = false;

    friend bool operator==(const PenInUse&, const PenInUse&) = default;
};

// Takes the place of the bytes of a way of drawing while only their number matters: the
// drawing goes exactly as it would into a string, and nothing is kept but the count.
// A count may be given up once it reaches `enough`: a way so long cannot win any more.
struct ByteCount {
    std::size_t bytes = 0;
    std::size_t enough = static_cast<std::size_t>(-1);
    std::size_t size() const { return bytes; }
    ByteCount& operator+=(char) {
        ++bytes;
        return *this;
    }
    ByteCount& operator+=(std::string_view text) {
        bytes += text.size();
        return *this;
    }
    void append(std::size_t n, char) { bytes += n; }
};

// Every sequence the renderer sends, each built here from the terminal's capabilities
// and nowhere else (the list is in terminal_sequences.cpp). A move the terminal cannot
// make is none. Made only for a terminal that can address its cursor
// (TerminalCapabilities::canAddressCursor; std::invalid_argument otherwise).
class TerminalSequences {
  public:
    explicit TerminalSequences(
        TerminalCapabilities capabilities = TerminalCapabilities::builtInAnsi());

    const TerminalCapabilities& capabilities() const { return capabilities_; }

    // Cursor moves; rows and columns are the terminal's, counted from 1.
    std::string cursorTo(int row, int column) const;
    std::optional<std::string> rowsUp(int n) const;
    std::optional<std::string> rowsDown(int n) const;
    std::optional<std::string> columnsRight(int n) const;
    // Along the row, from column `from` to column `to`.
    std::optional<std::string> columnsAcross(int from, int to) const;
    // The same moves appended to `out`, for moves the terminal can make (their lengths
    // below are not NONE): drawing makes them without a string of their own.
    void appendCursorTo(std::string& out, int row, int column) const;
    void appendRowsUp(std::string& out, int n) const;
    void appendRowsDown(std::string& out, int n) const;
    void appendColumnsRight(std::string& out, int n) const;
    void appendColumnsAcross(std::string& out, int from, int to) const;
    const std::string& carriageReturn() const { return capabilities_.carriageReturn; }
    // The lengths of the same, without making them; NONE for a move the terminal cannot
    // make.
    static constexpr int NONE = -1;
    // (Here, so that the weighing of every cursor move can have them inline.)
    int cursorToLength(int row, int column) const {
        if (capabilities_.ansiShortForms)
            return 3 + (row > 1 ? decimalDigits(row) : 0) +
                   (column > 1 ? 1 + decimalDigits(column) : 0);
        if (row == 1 && column == 1 && !capabilities_.home.empty())
            return static_cast<int>(capabilities_.home.size());
        return capabilities_.cursorAddress->length(row - 1, column - 1);
    }
    int rowsUpLength(int n) const {
        if (capabilities_.ansiShortForms) return shortRelativeMoveLength(n);
        return stepsLength(capabilities_.rowUp, capabilities_.rowsUp, n);
    }
    int rowsDownLength(int n) const {
        if (capabilities_.ansiShortForms) return shortRelativeMoveLength(n);
        return stepsLength(capabilities_.rowDown, capabilities_.rowsDown, n);
    }
    int columnsRightLength(int n) const {
        if (capabilities_.ansiShortForms) return shortRelativeMoveLength(n);
        return stepsLength(capabilities_.columnRight, capabilities_.columnsRight, n);
    }
    int columnsAcrossLength(int from, int to) const {
        if (to == from) return 0;
        if (to > from) return columnsRightLength(to - from);
        const int n = from - to;
        int back = NONE;
        if (capabilities_.ansiShortForms)
            back = shortRelativeMoveLength(n);
        else if (capabilities_.columnsLeft)
            back = capabilities_.columnsLeft->length(n);
        const int one = static_cast<int>(capabilities_.columnLeft.size());
        if (one > 0 && (back == NONE || n * one < back)) back = n * one;
        return back;
    }
    // The fewest bytes any move along a row to the right can take, whichever way it is
    // made: writing fewer bytes over cells that show what they should anyway is sure to
    // cost less than moving over them.
    int leastMoveRight() const;
    static constexpr char LINE_FEED = '\n';

    // Erasing, empty where the terminal cannot; see erasesInColour.
    const std::string& eraseToEndOfScreen() const { return capabilities_.eraseToEndOfScreen; }
    const std::string& eraseToEndOfRow() const { return capabilities_.eraseToEndOfRow; }
    const std::string& eraseToStartOfRow() const { return capabilities_.eraseToStartOfRow; }
    // An erase (or a row scrolled in) takes the current background; otherwise the
    // terminal's default, which the program's black stands for. Never reverse video: on
    // a terminal without colours, erasing gives the default background whatever bce says.
    bool erasesInColour() const {
        return capabilities_.backColourErase && capabilities_.colours > 0;
    }

    // Empty where the terminal cannot turn autowrap off.
    const std::string& autowrapOff() const { return capabilities_.autowrapOff; }
    const std::string& autowrapOn() const { return capabilities_.autowrapOn; }
    bool hasScrollRegion() const;
    // Scroll region from the terminal's row 1 to row `bottom`; the whole screen of
    // `rows` rows again.
    std::string scrollRegion(int bottom) const;
    std::string wholeScreenScrolls(int rows) const;
    const std::string& attributesReset() const { return capabilities_.attributesOff; }

    // A cell's colours as this terminal shows them: on a terminal without colours the
    // foreground is bright (15, shown bold) or not (7), the background coloured (7,
    // shown in reverse video) or not (0).
    std::int8_t foregroundOf(const console::Cell& cell) const {
        const auto colour = static_cast<std::int8_t>(cell.attribute.foreground & 15);
        if (capabilities_.colours == 0) return colour >= 8 ? 15 : 7;
        return colour;
    }
    std::int8_t backgroundOf(const console::Cell& cell) const {
        const auto colour = static_cast<std::int8_t>(cell.attribute.background & 7);
        if (capabilities_.colours == 0) return colour != 0 ? 7 : 0;
        return colour;
    }
    std::int8_t blinkOf(const console::Cell& cell) const {
        return cell.attribute.blink && !capabilities_.blink.empty() ? 1 : 0;
    }

    // Makes the pen draw `cell` as it looks (for a blank, only its background), sending
    // only what changes. `Out` is a std::string or a ByteCount.
    template <typename Out>
    void usePenFor(const console::Cell& cell, PenInUse& inUse, Out& out) const;

  private:
    // ESC [ n X, n left out when 1.
    static int shortRelativeMoveLength(int n) { return n == 1 ? 3 : 3 + decimalDigits(n); }
    static int stepsLength(const std::string& one, const std::optional<ParameterString>& many,
                           int n) {
        if (n == 1 && !one.empty()) return static_cast<int>(one.size());
        if (many) return many->length(n);
        if (!one.empty()) return static_cast<int>(one.size()) * n;
        return NONE;
    }
    template <typename Out>
    void shortPenFor(const console::Cell& cell, PenInUse& inUse, Out& out) const;
    bool boldFor(int foreground) const;
    bool reverseFor(int background) const;

    TerminalCapabilities capabilities_;
};

}  // namespace terminal
