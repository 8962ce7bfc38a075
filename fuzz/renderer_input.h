#pragma once

// What an input of the renderer target says: the terminal's description, its size and
// the start position, then operations on the screen model and the events around the
// renderer (a present, the terminal given back and taken again, a resize). The layout
// of the bytes is in renderer_fuzzer.cpp's header comment.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "tty/start_position.h"
#include "tty/terminal_capabilities.h"

// The harness's own work (decoding the terminal, checking what it shows) is kept out of
// coverage, so that the fuzzer follows the renderer's branches and not the harness's.
#define NOT_TRACED __attribute__((no_sanitize("coverage")))

namespace renderer_input {

constexpr int MAX_ROWS = 100;
constexpr int MAX_COLUMNS = 300;

class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool ended() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // 0 to n - 1.
    int below(int n) { return byte() % n; }
    console::Attribute attribute() {
        const std::uint8_t b = byte();
        return console::Attribute{static_cast<std::uint8_t>(b & 15),
                                  static_cast<std::uint8_t>((b >> 4) & 7), (b & 0x80) != 0};
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// The terminal the renderer draws on: its capabilities, and the emulator's ways that go
// with them.
struct Terminal {
    terminal::TerminalCapabilities can;
    bool lineFeedReturns = false;
    bool pastLastColumn = false;

    bool hasAttributes() const { return !can.attributesOff.empty(); }
    bool hasScrollRegion() const { return can.ansiShortForms || can.scrollRegion.has_value(); }
    bool turnsAutowrapOff() const { return !can.autowrapOff.empty(); }
    // Autowrap stays on and a character in the last column moves the cursor on at once:
    // the renderer leaves that column alone.
    bool wrapsAtOnce() const {
        return !turnsAutowrapOff() && can.autoMargins && !can.newlineGlitch;
    }
};

NOT_TRACED inline Terminal describedBy(std::uint8_t ways, std::uint8_t first, std::uint8_t second) {
    Terminal t;
    t.lineFeedReturns = (ways & 1) != 0;
    t.pastLastColumn = (ways & 2) != 0;
    if (first & 1) {
        t.can = terminal::TerminalCapabilities::builtInAnsi();
        return t;
    }
    terminal::TerminalDescription d;
    d.name = "fuzzed";
    d.backColourErase = (first & 2) != 0;
    const bool autowrapModes = (first & 8) != 0;
    d.autoMargins = autowrapModes || (first & 16) != 0;
    d.newlineGlitch = (first & 32) != 0;
    constexpr int COLOURS[4] = {0, 8, 16, 256};
    const int colours = COLOURS[first >> 6];
    const bool other = (second & 64) != 0;
    auto& s = d.strings;
    s["cup"] = "\x1b[%i%p1%d;%p2%dH";
    s["cr"] = "\r";
    if (first & 4) s["csr"] = "\x1b[%i%p1%d;%p2%dr";
    if (autowrapModes) {
        s["rmam"] = "\x1b[?7l";
        s["smam"] = "\x1b[?7h";
    }
    if (second & 1) s["el"] = "\x1b[K";
    if (second & 2) s["el1"] = "\x1b[1K";
    if (second & 4) s["ed"] = "\x1b[J";
    if (second & 8) {
        s["cuu"] = "\x1b[%p1%dA";
        s["cud"] = "\x1b[%p1%dB";
        s["cuf"] = "\x1b[%p1%dC";
        s["cub"] = "\x1b[%p1%dD";
    }
    if (second & 16) {
        s["home"] = "\x1b[H";
        s["cuu1"] = "\x1b[A";
        s["cud1"] = other ? "\n" : "\x1b[B";
        s["cuf1"] = "\x1b[C";
        s["cub1"] = other ? "\x1b[D" : "\b";
    }
    if (second & 32) {
        s["sgr0"] = other ? "\x1b[m" : "\x1b[0m";
        if (!other) s["blink"] = "\x1b[5m";
        if (!(second & 128)) s["bold"] = "\x1b[1m";
        s[other ? "smso" : "rev"] = "\x1b[7m";
    }
    if (colours > 0) {
        d.colours = colours;
        for (int c = 0; c < std::min(colours, 16); ++c) {
            d.foregrounds.push_back("\x1b[" + std::to_string(c < 8 ? 30 + c : 82 + c) + "m");
            if (c < 8) d.backgrounds.push_back("\x1b[" + std::to_string(40 + c) + "m");
        }
    }
    t.can = terminal::TerminalCapabilities::from(d);
    return t;
}

// What the terminal shows of some program before this one when the renderer takes it
// (at start, taken again garbled, resized): where its cursor stands and the colours it
// draws with (an attribute byte).
struct Found {
    int row = 1;
    int column = 1;
    console::Attribute pen;
};

// How the run starts: the terminal, its size, what it answered to the cursor question
// (nothing for a terminal that does not answer) and the renderer's row offset that
// follows from it.
struct Start {
    Terminal terminal;
    int rows = 1;
    int columns = 1;
    std::optional<terminal::CursorReport> report;
    int rowOffset = 0;
    Found found;
};

// The input read: the start, then one operation at a time, applied to the screen model
// or handed to the target's run, which has
//   void present();
//   // the terminal given back, and taken again showing what `garbled` says, or as it
//   // was given back
//   void handBack(const std::optional<Found>& garbled);
//   void resize(int rows, int columns, const Found& found);
class Decoder {
  public:
    Decoder(const std::uint8_t* data, std::size_t size) : input_(data, size) {
        const std::uint8_t ways = input_.byte();
        const std::uint8_t first = input_.byte();
        start_.terminal = describedBy(ways, first, input_.byte());
        start_.rows = 1 + input_.below(MAX_ROWS);
        const int low = input_.byte();
        start_.columns = widthOf(low | input_.byte() << 8);
        rows_ = start_.rows;
        columns_ = start_.columns;

        // The program starts where the terminal's cursor stands, as far as it knows.
        const int startRow = input_.byte();
        const int startColumn = 1 + input_.below(start_.columns);
        if (startRow != 0) {
            start_.report = terminal::CursorReport{1 + (startRow - 1) % start_.rows, startColumn};
            start_.found.row = start_.report->row;
        } else {
            start_.found.row = 1 + startColumn % start_.rows;
        }
        start_.found.column = startColumn;
        start_.rowOffset = terminal::placeStartCursor(screen_, start_.report, start_.rows);
        start_.found.pen = input_.attribute();
    }

    const Start& start() const { return start_; }
    const console::Screen& screen() const { return screen_; }
    bool ended() const { return input_.ended(); }

    template <typename Run>
    void apply(Run& run);

  private:
    enum Operation {
        Text,        // row, column, attribute, count - 1 (mod 64), the characters
        NewLines,    // count - 1 (mod 4), the attribute of a scrolled-in row
        SetCell,     // row (mod 25), column, character, attribute
        Band,        // row (mod 25), column, length - 1 (mod 80), character, attribute
        Scroll,      // count - 1 (mod 32), attribute
        Clear,       // attribute
        KeyLabels,   // attribute: shown when hidden, hidden when shown
        MoveCursor,  // row, column
        Present,
        HandBack,  // garbled: the terminal shows something else when taken again (its
                   // cursor row and column, its colours)
        Resize,    // rows - 1 (mod 100), columns - 1 (two bytes, mod 300), then the
                   // cursor row and column and the colours the terminal shows
        OPERATIONS
    };

    int textRow() { return 1 + input_.below(console::Screen::TEXT_ROWS); }
    int anyRow() { return 1 + input_.below(console::Screen::ROWS); }
    int column() { return 1 + input_.below(console::Screen::COLUMNS); }
    int cursorColumn() { return 1 + input_.below(console::Screen::PENDING_WRAP_COLUMN); }
    // Where the cursor stands on a terminal of the size it has now, and its colours.
    Found found() {
        const int row = 1 + input_.below(rows_);
        const int column = 1 + input_.below(columns_);
        return Found{row, column, input_.attribute()};
    }

    // A terminal that wraps at once has its last column left alone: one column wide, it
    // would have none to draw in.
    int widthOf(int bytes) const {
        const int columns = 1 + bytes % MAX_COLUMNS;
        return start_.terminal.wrapsAtOnce() ? std::max(columns, 2) : columns;
    }
    void toggleKeyLabels(console::Attribute number);

    Input input_;
    Start start_;
    console::Screen screen_;
    int rows_ = 1;
    int columns_ = 1;
    bool keyLabelsShown_ = false;
};

template <typename Run>
void Decoder::apply(Run& run) {
    using console::Cell;
    using console::Screen;
    switch (input_.below(OPERATIONS)) {
        case Text: {
            const int row = textRow();
            screen_.moveCursor(row, cursorColumn());
            const console::Attribute attribute = input_.attribute();
            const int count = 1 + input_.below(64);
            for (int i = 0; i < count; ++i) screen_.putCharacter(input_.byte(), attribute);
            break;
        }
        case NewLines: {
            const int count = 1 + input_.below(4);
            const console::Attribute fill = input_.attribute();
            for (int i = 0; i < count; ++i) screen_.newLine(fill);
            break;
        }
        case SetCell: {
            const int row = anyRow();
            const int c = column();
            const std::uint8_t character = input_.byte();
            screen_.setCell(row, c, Cell{character, input_.attribute()});
            break;
        }
        case Band: {
            const int row = anyRow();
            const int from = column();
            const int to = std::min(Screen::COLUMNS, from + input_.below(Screen::COLUMNS));
            // Mostly blanks, as the bands of the results screen are.
            std::uint8_t character = input_.byte();
            if (character < 0xC0) character = ' ';
            const console::Attribute attribute = input_.attribute();
            for (int c = from; c <= to; ++c) screen_.setCell(row, c, Cell{character, attribute});
            break;
        }
        case Scroll: {
            const int count = 1 + input_.below(32);
            const console::Attribute fill = input_.attribute();
            for (int i = 0; i < count; ++i) screen_.scrollTextArea(fill);
            break;
        }
        case Clear:
            screen_.clear(input_.attribute());
            break;
        case KeyLabels:
            toggleKeyLabels(input_.attribute());
            break;
        case MoveCursor: {
            const int row = textRow();
            screen_.moveCursor(row, cursorColumn());
            break;
        }
        case Present:
            run.present();
            break;
        case HandBack: {
            const bool garbled = (input_.byte() & 1) != 0;
            run.handBack(garbled ? std::optional<Found>(found()) : std::nullopt);
            break;
        }
        case Resize: {
            rows_ = 1 + input_.below(MAX_ROWS);
            const int low = input_.byte();
            columns_ = widthOf(low | input_.byte() << 8);
            run.resize(rows_, columns_, found());
            break;
        }
        default:
            break;
    }
}

// As the console draws them: the ten key numbers, each followed by its empty label field
// in reverse colours.
NOT_TRACED inline void Decoder::toggleKeyLabels(console::Attribute number) {
    using console::Cell;
    using console::Screen;
    keyLabelsShown_ = !keyLabelsShown_;
    if (!keyLabelsShown_) {
        for (int c = 1; c <= Screen::COLUMNS; ++c)
            screen_.setCell(Screen::KEY_LABEL_ROW, c, Cell{' ', number});
        return;
    }
    const console::Attribute field{number.background,
                                   static_cast<std::uint8_t>(number.foreground % 8), false};
    int c = 1;
    for (int key = 1; key <= 10; ++key) {
        for (char digit : std::to_string(key))
            screen_.setCell(Screen::KEY_LABEL_ROW, c++, Cell{std::uint8_t(digit), number});
        while (c < key * 8) screen_.setCell(Screen::KEY_LABEL_ROW, c++, Cell{' ', field});
        screen_.setCell(Screen::KEY_LABEL_ROW, c++, Cell{' ', number});
    }
}

// Bytes as a report shows them: ESC, ^X for another control, xHH past ASCII, each after a
// space.
NOT_TRACED inline std::string escaped(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        char one[8];
        if (b == 0x1B)
            std::snprintf(one, sizeof(one), " ESC");
        else if (b < 0x20)
            std::snprintf(one, sizeof(one), " ^%c", b + 64);
        else if (b < 0x7F)
            std::snprintf(one, sizeof(one), " %c", b);
        else
            std::snprintf(one, sizeof(one), " x%02X", b);
        text += one;
    }
    return text;
}

}  // namespace renderer_input
