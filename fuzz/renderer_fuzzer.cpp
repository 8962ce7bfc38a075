// The renderer against a terminal: random terminals, random frame sequences drawn on the
// screen model, and every byte the renderer sends replayed through the terminal
// emulator. After every present the terminal shows the model's visible region (where
// the viewport puts it) cell by cell, characters, colours and blink included, with the
// cursor where the model has it, autowrap off and the scroll region the viewport needs.
// Only a cell the program has never written (the screen never cleared, the cell still as
// the screen was made) may keep what the terminal showed before the program. Giving the
// terminal back turns autowrap on, the scroll region whole and the colours off, and
// leaves the cursor at the start of a row below everything the program drew.
//
// Input: the terminal, then operations until the input ends (a byte past the end is 0).
//   byte 0     the terminal's ways: 1 its tty turns LF into CR LF, 2 a character in the
//              last column leaves the cursor just past it
//   byte 1     rows - 1 (mod 100)
//   bytes 2-3  columns - 1 (low byte first, mod 300)
//   byte 4     the row where the terminal's cursor stands at start, 0 for a terminal
//              that does not answer the question (mod the rows)
//   byte 5     the column (mod the columns)
//   byte 6     the colours the terminal draws with at start (an attribute byte)
//   then an operation byte (mod the count of operations) and its arguments, as in
//   `apply` below. An attribute byte is foreground (low 4 bits), background (3 bits)
//   and blink (the top bit).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "fuzz_check.h"
#include "terminal/cp437.h"
#include "terminal/start_position.h"
#include "terminal/terminal_renderer.h"
#include "terminal/terminal_viewport.h"
#include "testing/terminal_emulator.h"

namespace {

using console::Attribute;
using console::Cell;
using console::Screen;
using terminal::TerminalRenderer;
using terminal::TerminalViewport;
using testing_support::TerminalCell;
using testing_support::TerminalEmulator;

constexpr int MAX_ROWS = 100;
constexpr int MAX_COLUMNS = 300;

class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool ended() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // 0 to n - 1.
    int below(int n) { return byte() % n; }
    Attribute attribute() {
        const std::uint8_t b = byte();
        return Attribute{static_cast<std::uint8_t>(b & 15), static_cast<std::uint8_t>((b >> 4) & 7),
                         (b & 0x80) != 0};
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// How the terminal shows what the model holds: each character as code page 437 draws it,
// the PC colours in the terminal's ANSI numbering (foregrounds 8-15 the bright ones).
struct Looks {
    std::array<char32_t, 256> glyph{};
    static constexpr std::array<int, 8> ANSI = {0, 4, 2, 6, 1, 5, 3, 7};

    Looks() {
        for (int c = 0; c < 256; ++c) {
            const std::string_view utf8 = terminal::cp437ToUtf8(static_cast<std::uint8_t>(c));
            const auto lead = static_cast<unsigned char>(utf8[0]);
            char32_t value = lead;
            std::size_t more = 0;
            if (lead >= 0xF0) {
                value = lead & 0x07;
                more = 3;
            } else if (lead >= 0xE0) {
                value = lead & 0x0F;
                more = 2;
            } else if (lead >= 0xC0) {
                value = lead & 0x1F;
                more = 1;
            }
            for (std::size_t i = 1; i <= more; ++i)
                value = (value << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
            glyph[static_cast<std::size_t>(c)] = value;
        }
    }
    static int foreground(int pc) {
        pc &= 15;
        return pc < 8 ? ANSI[static_cast<std::size_t>(pc)]
                      : 8 + ANSI[static_cast<std::size_t>(pc - 8)];
    }
    static int background(int pc) { return ANSI[static_cast<std::size_t>(pc & 7)]; }
};

const Looks LOOKS;

bool isBlank(std::uint8_t character) {
    return character == ' ' || character == 0;
}

// The bytes of a frame, escaped, for the report of a broken invariant.
void printBytes(const char* what, const std::string& bytes) {
    std::fprintf(stderr, "%s (%zu bytes):", what, bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x1B)
            std::fprintf(stderr, " ESC");
        else if (b < 0x20)
            std::fprintf(stderr, " ^%c", b + 64);
        else if (b < 0x7F)
            std::fprintf(stderr, " %c", b);
        else
            std::fprintf(stderr, " x%02X", b);
    }
    std::fprintf(stderr, "\n");
}

void printCell(const char* what, const TerminalCell& shown) {
    std::fprintf(stderr, "%s U+%04X fg %d bg %d blink %d bold %d reverse %d%s\n", what,
                 static_cast<unsigned>(shown.character), shown.pen.foreground, shown.pen.background,
                 shown.pen.blink, shown.pen.bold, shown.pen.reverse,
                 shown.foreign ? " (from before the program)" : "");
}

// A terminal the renderer draws on, resized or handed back and taken again as the
// operations say.
class Run {
  public:
    explicit Run(Input& input) : input_(input) {
        const std::uint8_t ways = input.byte();
        lineFeedReturns_ = (ways & 1) != 0;
        cursorPastLastColumn_ = (ways & 2) != 0;
        const int rows = 1 + input.below(MAX_ROWS);
        const int low = input.byte();
        const int columns = 1 + (low | input.byte() << 8) % MAX_COLUMNS;
        newTerminal(rows, columns);
        renderer_ = std::make_unique<TerminalRenderer>(rows, columns);

        // The program starts where the terminal's cursor stands, as far as it knows.
        const int startRow = input.byte();
        const int startColumn = 1 + input.below(columns);
        std::optional<terminal::CursorReport> report;
        if (startRow != 0) {
            report = terminal::CursorReport{1 + (startRow - 1) % rows, startColumn};
            terminal_->placeCursor(report->row, report->column);
        } else {
            terminal_->placeCursor(1 + startColumn % rows, startColumn);
        }
        renderer_->setRowOffset(terminal::placeStartCursor(screen_, report, rows));
        penBefore(input.attribute());
    }

    void apply();
    void present();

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
        HandBack,  // garbled: the terminal shows something else when taken again
        Resize,    // rows - 1 (mod 100), columns - 1 (two bytes, mod 300)
        OPERATIONS
    };

    int textRow() { return 1 + input_.below(Screen::TEXT_ROWS); }
    int anyRow() { return 1 + input_.below(Screen::ROWS); }
    int column() { return 1 + input_.below(Screen::COLUMNS); }
    int cursorColumn() { return 1 + input_.below(Screen::PENDING_WRAP_COLUMN); }

    void newTerminal(int rows, int columns) {
        terminal_ = std::make_unique<TerminalEmulator>(rows, columns);
        terminal_->lineFeedReturns = lineFeedReturns_;
        terminal_->cursorPastLastColumn = cursorPastLastColumn_;
        terminal_->fillWithForeignText();
    }
    // The terminal draws with colours some program before this one left.
    void penBefore(Attribute a) {
        std::string sgr = "\x1b[" + std::to_string(30 + Looks::foreground(a.foreground) % 8) + ";" +
                          std::to_string(40 + Looks::background(a.background));
        if (a.blink) sgr += ";5";
        if (a.foreground >= 8) sgr += ";1";
        if (a.foreground == 0) sgr += ";7";
        terminal_->feed(sgr + "m");
    }
    void toggleKeyLabels(Attribute number);
    void handBack(bool garbled);
    void resize(int rows, int columns);
    void feed(const std::string& bytes);

    Input& input_;
    bool lineFeedReturns_ = false;
    bool cursorPastLastColumn_ = false;
    Screen screen_;
    std::unique_ptr<TerminalEmulator> terminal_;
    std::unique_ptr<TerminalRenderer> renderer_;
    bool keyLabelsShown_ = false;
    std::string frame_;
};

void Run::apply() {
    switch (input_.below(OPERATIONS)) {
        case Text: {
            const int row = textRow();
            screen_.moveCursor(row, cursorColumn());
            const Attribute attribute = input_.attribute();
            const int count = 1 + input_.below(64);
            for (int i = 0; i < count; ++i) screen_.putCharacter(input_.byte(), attribute);
            break;
        }
        case NewLines: {
            const int count = 1 + input_.below(4);
            const Attribute fill = input_.attribute();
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
            const Attribute attribute = input_.attribute();
            for (int c = from; c <= to; ++c) screen_.setCell(row, c, Cell{character, attribute});
            break;
        }
        case Scroll: {
            const int count = 1 + input_.below(32);
            const Attribute fill = input_.attribute();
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
            present();
            break;
        case HandBack:
            handBack(input_.byte() & 1);
            break;
        case Resize: {
            const int rows = 1 + input_.below(MAX_ROWS);
            const int low = input_.byte();
            resize(rows, 1 + (low | input_.byte() << 8) % MAX_COLUMNS);
            break;
        }
        default:
            break;
    }
}

// As the console draws them: the ten key numbers, each followed by its empty label field
// in reverse colours.
void Run::toggleKeyLabels(Attribute number) {
    keyLabelsShown_ = !keyLabelsShown_;
    if (!keyLabelsShown_) {
        for (int c = 1; c <= Screen::COLUMNS; ++c)
            screen_.setCell(Screen::KEY_LABEL_ROW, c, Cell{' ', number});
        return;
    }
    const Attribute field{number.background, static_cast<std::uint8_t>(number.foreground % 8),
                          false};
    int c = 1;
    for (int key = 1; key <= 10; ++key) {
        for (char digit : std::to_string(key))
            screen_.setCell(Screen::KEY_LABEL_ROW, c++, Cell{std::uint8_t(digit), number});
        while (c < key * 8) screen_.setCell(Screen::KEY_LABEL_ROW, c++, Cell{' ', field});
        screen_.setCell(Screen::KEY_LABEL_ROW, c++, Cell{' ', number});
    }
}

void Run::feed(const std::string& bytes) {
    const std::size_t before = terminal_->notUnderstood().size();
    terminal_->feed(bytes);
    if (terminal_->notUnderstood().size() != before) {
        std::fprintf(stderr, "the terminal does not understand: %s\n",
                     terminal_->notUnderstood()[before].c_str());
        printBytes("sent", bytes);
        FUZZ_REQUIRE(false, "the terminal understands every byte the renderer sends");
    }
}

// The checks are the harness's own work: kept out of coverage, so that the fuzzer
// follows the renderer's branches and not the comparison's.
__attribute__((no_sanitize("coverage"))) void checkShowsModel(const TerminalEmulator& terminal,
                                                              const Screen& screen,
                                                              const TerminalViewport& viewport,
                                                              const std::string& frame) {
    const testing_support::TerminalPicture& picture = terminal.picture();
    const int offset = viewport.rowOffset;
    FUZZ_REQUIRE(viewport.offsetLimit(offset) == offset, "the model lies within the terminal");
    const int first = viewport.firstShownRow();
    const int last = viewport.lastShownRow();
    const int columns = viewport.visibleColumns();
    const bool neverCleared = screen.clearCount() == 0;
    for (int r = first; r <= last; ++r) {
        const TerminalCell* row =
            &picture.cells[static_cast<std::size_t>((r + offset - 1) * picture.columns)];
        for (int c = 1; c <= columns; ++c) {
            const Cell& cell = screen.cell(r, c);
            const TerminalCell& shown = row[c - 1];
            const int background = Looks::background(cell.attribute.background);
            bool ok;
            if (shown.foreign) {
                ok = neverCleared && cell == Cell{};
            } else if (isBlank(cell.character)) {
                ok = shown.character == U' ' && shown.pen.background == background &&
                     !shown.pen.reverse;
            } else {
                ok = shown.character == LOOKS.glyph[cell.character] &&
                     shown.pen.foreground == Looks::foreground(cell.attribute.foreground) &&
                     shown.pen.background == background &&
                     shown.pen.blink == cell.attribute.blink && !shown.pen.bold &&
                     !shown.pen.reverse;
            }
            if (ok) continue;
            std::fprintf(stderr,
                         "terminal %dx%d, model row 1 on its row %d: model cell %d,%d holds %d "
                         "fg %d bg %d blink %d\n",
                         picture.rows, picture.columns, 1 + offset, r, c, cell.character,
                         cell.attribute.foreground, cell.attribute.background,
                         cell.attribute.blink);
            printCell("the terminal shows", shown);
            printBytes("last frame", frame);
            FUZZ_REQUIRE(false, "the terminal shows the model's visible region");
        }
    }

    const int cursorRow = std::clamp(screen.cursorRow(), first, last) + offset;
    const int cursorColumn = std::min({screen.cursorColumn(), Screen::COLUMNS, columns});
    if (picture.cursor.row != cursorRow ||
        std::min(picture.cursor.column, picture.columns) != cursorColumn) {
        std::fprintf(stderr, "terminal %dx%d: cursor on %d,%d, the model's shows on %d,%d\n",
                     picture.rows, picture.columns, picture.cursor.row, picture.cursor.column,
                     cursorRow, cursorColumn);
        printBytes("last frame", frame);
        FUZZ_REQUIRE(false, "the cursor stands where the model has it");
    }
    FUZZ_REQUIRE(!terminal.autowrap(), "autowrap is off while the program runs");
    FUZZ_REQUIRE(
        picture.scrollTop == 1 &&
            picture.scrollBottom ==
                (viewport.rows > Screen::TEXT_ROWS ? Screen::TEXT_ROWS + offset : viewport.rows),
        "the scroll region ends with the text area");
}

// Given back, the terminal is as the program found it, and the cursor below everything
// the program drew.
__attribute__((no_sanitize("coverage"))) void checkGivenBack(const TerminalEmulator& terminal,
                                                             const TerminalViewport& viewport,
                                                             const std::string& bytes) {
    const testing_support::TerminalPicture& picture = terminal.picture();
    FUZZ_REQUIRE(terminal.autowrap(), "autowrap is on again");
    FUZZ_REQUIRE(picture.scrollTop == 1 && picture.scrollBottom == picture.rows,
                 "the whole screen scrolls again");
    FUZZ_REQUIRE(picture.pen == testing_support::Pen{}, "the colours are off");
    int lowest = 0;
    for (int r = viewport.firstShownRow(); r <= viewport.lastShownRow(); ++r) {
        const int row = r + viewport.rowOffset;
        for (int c = 1; c <= viewport.visibleColumns(); ++c) {
            const TerminalCell& cell = picture.at(row, c);
            if (!cell.foreign && (!cell.blank() || cell.pen.background > 0)) lowest = row;
        }
    }
    if (picture.cursor.column != 1 || picture.cursor.row <= lowest) {
        std::fprintf(stderr, "terminal %dx%d: cursor on %d,%d, the program drew on row %d\n",
                     picture.rows, picture.columns, picture.cursor.row, picture.cursor.column,
                     lowest);
        printBytes("given back with", bytes);
        FUZZ_REQUIRE(false, "the cursor is left at the start of a row below the program's");
    }
}

void Run::present() {
    frame_.clear();
    renderer_->render(screen_, frame_);
    feed(frame_);
    terminal_->endOfFrame();
    checkShowsModel(
        *terminal_, screen_,
        TerminalViewport{terminal_->rows(), terminal_->columns(), renderer_->rowOffset()}, frame_);
}

// The program is stopped and continued: it gives the terminal back, which may then show
// anything (another program's text, its cursor anywhere, its colours), and draws
// everything again.
void Run::handBack(bool garbled) {
    const std::string bytes = renderer_->restoreSequence();
    feed(bytes);
    if (!bytes.empty())
        checkGivenBack(
            *terminal_,
            TerminalViewport{terminal_->rows(), terminal_->columns(), renderer_->rowOffset()},
            bytes);
    if (garbled) {
        terminal_->fillWithForeignText();
        terminal_->placeCursor(1 + input_.below(terminal_->rows()),
                               1 + input_.below(terminal_->columns()));
        penBefore(input_.attribute());
    }
    renderer_->repaint();
}

// A terminal of the new size, as a terminal emulator resizes: whatever it shows, the
// whole screen scrolling, the cursor anywhere.
void Run::resize(int rows, int columns) {
    newTerminal(rows, columns);
    terminal_->placeCursor(1 + input_.below(rows), 1 + input_.below(columns));
    penBefore(input_.attribute());
    renderer_->resize(rows, columns);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    Run run(input);
    while (!input.ended()) run.apply();
    run.present();
    return 0;
}
