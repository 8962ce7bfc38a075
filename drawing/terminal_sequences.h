#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "tty/terminal_capabilities.h"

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

// Every sequence the renderer sends, each built here from the terminal's capabilities
// and nowhere else (the list is in terminal_sequences.cpp). A move the terminal cannot
// make is none. Made only for a terminal that can address its cursor
// (TerminalCapabilities::canAddressCursor; std::invalid_argument otherwise).
class TerminalSequences {
  public:
    explicit TerminalSequences(
        TerminalCapabilities capabilities = TerminalCapabilities::builtInAnsi());

    const TerminalCapabilities& capabilities() const { return capabilities_; }

    // Cursor moves; rows and columns are the terminal's, counted from 1. The relative
    // ones are none where the terminal cannot make them.
    std::string cursorTo(int row, int column) const;
    std::optional<std::string> rowsUp(int n) const;
    std::optional<std::string> rowsDown(int n) const;
    std::optional<std::string> columnsRight(int n) const;
    // Along the row, from column `from` to column `to`.
    std::optional<std::string> columnsAcross(int from, int to) const;
    const std::string& carriageReturn() const { return capabilities_.carriageReturn; }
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
    // only what changes.
    void usePenFor(const console::Cell& cell, PenInUse& inUse, std::string& out) const;

  private:
    void shortPenFor(const console::Cell& cell, PenInUse& inUse, std::string& out) const;
    bool boldFor(int foreground) const;
    bool reverseFor(int background) const;

    TerminalCapabilities capabilities_;
};

}  // namespace terminal
