// The renderer against a terminal: random terminal descriptions (the built-in ANSI one,
// or an entry with or without background colour erase, a scroll region, autowrap modes,
// erases, relative moves, attributes, and none, 8, 16 or 256 colours), random sizes and
// start positions, random frame sequences drawn on the screen model, and every byte the
// renderer sends replayed through the terminal emulator. After every present the
// terminal shows the model's visible region (where the viewport puts it) cell by cell,
// characters, colours and attributes included as the description maps them, with the
// cursor where the model has it, autowrap off where the entry can turn it off, and the
// scroll region the viewport needs. Only a cell the program has never written (the
// screen never cleared, the cell still as the screen was made) may keep what the
// terminal showed before the program. Giving the terminal back puts autowrap and the
// scroll region as they were and the colours off (or as they were, when the program
// never changed them), and leaves the cursor at the start of a row below everything the
// program drew.
//
// Input: the terminal, then operations until the input ends (a byte past the end is 0).
//   byte 0     the terminal's ways: 1 its tty turns LF into CR LF, 2 with autowrap off a
//              character in the last column leaves the cursor just past it
//   byte 1     its entry: 1 the built-in ANSI one (the rest of this byte and byte 2 then
//              say nothing), 2 bce, 4 csr, 8 rmam and smam (and so am), 16 am, 32 xenl,
//              the top two bits no colours, 8, 16 or 256
//   byte 2     1 el, 2 el1, 4 ed, 8 cuu cud cuf cub, 16 home cuu1 cud1 cuf1 cub1, 32 sgr0
//              and the attributes, 64 other spellings (cud1 LF, cub1 ESC [ D, sgr0
//              ESC [ m, smso for rev, no blink), 128 no bold
//   byte 3     rows - 1 (mod 100)
//   bytes 4-5  columns - 1 (low byte first, mod 300)
//   byte 6     the row where the terminal's cursor stands at start, 0 for a terminal
//              that does not answer the question (mod the rows)
//   byte 7     the column (mod the columns)
//   byte 8     the colours the terminal draws with at start (an attribute byte)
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
#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_renderer.h"
#include "terminal/terminal_viewport.h"
#include "testing/terminal_emulator.h"
#include "testing/utf8.h"

// The harness's own work (decoding the terminal, checking what it shows) is kept out of
// coverage, so that the fuzzer follows the renderer's branches and not the harness's.
#define NOT_TRACED __attribute__((no_sanitize("coverage")))

namespace {

using console::Attribute;
using console::Cell;
using console::Screen;
using terminal::TerminalCapabilities;
using terminal::TerminalRenderer;
using terminal::TerminalViewport;
using testing_support::Pen;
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

// The PC colour order into the ANSI order.
constexpr std::array<int, 8> ANSI = {0, 4, 2, 6, 1, 5, 3, 7};

// Each code page 437 character as the terminal draws it.
struct Glyphs {
    std::array<char32_t, 256> of{};

    Glyphs() {
        for (int c = 0; c < 256; ++c)
            of[static_cast<std::size_t>(c)] =
                testing_support::firstUtf8Character(
                    terminal::cp437ToUtf8(static_cast<std::uint8_t>(c)))
                    ->codePoint;
    }
};

const Glyphs GLYPHS;

bool isBlank(std::uint8_t character) {
    return character == ' ' || character == 0;
}

// The terminal the renderer draws on: its capabilities, and the emulator's ways that go
// with them.
struct Terminal {
    TerminalCapabilities can;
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

NOT_TRACED Terminal describedBy(std::uint8_t ways, std::uint8_t first, std::uint8_t second) {
    Terminal t;
    t.lineFeedReturns = (ways & 1) != 0;
    t.pastLastColumn = (ways & 2) != 0;
    if (first & 1) {
        t.can = TerminalCapabilities::builtInAnsi();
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
    t.can = TerminalCapabilities::from(d);
    return t;
}

// How the terminal shows a cell of each attribute (foreground, background << 4, blink
// << 7): the colours in the terminal's ANSI numbering, bright foregrounds as bold where it
// has only 8 colours or none, coloured backgrounds in reverse video where it has none,
// and only what its entry can set.
struct Look {
    int foreground = Pen::DEFAULT;
    int background = Pen::DEFAULT;
    bool blink = false;
    bool bold = false;
    bool reverse = false;
};

NOT_TRACED std::array<Look, 256> looksOn(const TerminalCapabilities& can) {
    std::array<Look, 256> looks{};
    for (std::size_t a = 0; a < looks.size(); ++a) {
        const int foreground = static_cast<int>(a & 15);
        const int background = static_cast<int>((a >> 4) & 7);
        Look& look = looks[a];
        look.blink = (a & 0x80) != 0 && !can.blink.empty();
        look.bold = foreground >= 8 && can.colours < 16 && !can.bold.empty();
        if (can.colours == 0) {
            look.reverse = background != 0 && !can.reverse.empty();
            continue;
        }
        const int base = ANSI[static_cast<std::size_t>(foreground & 7)];
        look.foreground = can.colours >= 16 && foreground >= 8 ? base + 8 : base;
        look.background = ANSI[static_cast<std::size_t>(background)];
    }
    return looks;
}

std::size_t indexOf(const Attribute& a) {
    return static_cast<std::size_t>((a.foreground & 15) | (a.background & 7) << 4 |
                                    (a.blink ? 0x80 : 0));
}

// The bytes of a frame, escaped, for the report of a broken invariant.
NOT_TRACED void printBytes(const char* what, const std::string& bytes) {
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

NOT_TRACED void printTerminal(const Terminal& t, const TerminalEmulator& emulator) {
    const TerminalCapabilities& can = t.can;
    std::fprintf(stderr,
                 "terminal %dx%d, %s: bce %d, am %d, xenl %d, colours %d, csr %d, rmam %d, "
                 "el %d, el1 %d, ed %d, sgr0 %d, blink %d, bold %d, rev %d; LF returns %d, "
                 "past the last column %d\n",
                 emulator.rows(), emulator.columns(), can.name.c_str(), can.backColourErase,
                 can.autoMargins, can.newlineGlitch, can.colours, t.hasScrollRegion(),
                 t.turnsAutowrapOff(), !can.eraseToEndOfRow.empty(), !can.eraseToStartOfRow.empty(),
                 !can.eraseToEndOfScreen.empty(), t.hasAttributes(), !can.blink.empty(),
                 !can.bold.empty(), !can.reverse.empty(), t.lineFeedReturns, t.pastLastColumn);
}

NOT_TRACED void printCell(const char* what, const TerminalCell& shown) {
    std::fprintf(stderr, "%s U+%04X fg %d bg %d blink %d bold %d reverse %d%s\n", what,
                 static_cast<unsigned>(shown.character), shown.pen.foreground, shown.pen.background,
                 shown.pen.blink, shown.pen.bold, shown.pen.reverse,
                 shown.foreign ? " (from before the program)" : "");
}

NOT_TRACED bool sameBackground(int shown, int expected) {
    return shown == expected || (shown == Pen::DEFAULT && expected == 0);
}

NOT_TRACED void checkShowsModel(const Terminal& t, const std::array<Look, 256>& looks,
                                const TerminalEmulator& terminal, const Screen& screen,
                                const TerminalViewport& viewport, const std::string& frame) {
    const testing_support::TerminalPicture& picture = terminal.picture();
    const int offset = viewport.rowOffset;
    FUZZ_REQUIRE(viewport.offsetLimit(offset) == offset, "the model lies within the terminal");
    const int first = viewport.firstShownRow();
    const int last = viewport.lastShownRow();
    const int columns = viewport.visibleColumns();
    const bool neverCleared = screen.clearCount() == 0;
    const bool colours = t.can.colours > 0;
    for (int r = first; r <= last; ++r) {
        const TerminalCell* row =
            &picture.cells[static_cast<std::size_t>((r + offset - 1) * picture.columns)];
        for (int c = 1; c <= columns; ++c) {
            const Cell& cell = screen.cell(r, c);
            const TerminalCell& shown = row[c - 1];
            const Look& look = looks[indexOf(cell.attribute)];
            bool ok = shown.pen.reverse == look.reverse &&
                      (!colours || sameBackground(shown.pen.background, look.background));
            if (shown.foreign) {
                ok = neverCleared && cell == Cell{};
            } else if (isBlank(cell.character)) {
                ok = ok && shown.character == U' ';
            } else {
                ok = ok && shown.character == GLYPHS.of[cell.character] &&
                     shown.pen.foreground == look.foreground && shown.pen.blink == look.blink &&
                     shown.pen.bold == look.bold;
            }
            if (ok) continue;
            printTerminal(t, terminal);
            std::fprintf(stderr,
                         "model row 1 on the terminal's row %d: model cell %d,%d holds %d fg %d "
                         "bg %d blink %d\n",
                         1 + offset, r, c, cell.character, cell.attribute.foreground,
                         cell.attribute.background, cell.attribute.blink);
            printCell("the terminal shows", shown);
            printBytes("last frame", frame);
            FUZZ_REQUIRE(false, "the terminal shows the model's visible region");
        }
    }

    const int cursorRow = std::clamp(screen.cursorRow(), first, last) + offset;
    const int cursorColumn = std::min({screen.cursorColumn(), Screen::COLUMNS, columns});
    if (picture.cursor.row != cursorRow ||
        std::min(picture.cursor.column, picture.columns) != cursorColumn) {
        printTerminal(t, terminal);
        std::fprintf(stderr, "cursor on %d,%d, the model's shows on %d,%d\n", picture.cursor.row,
                     picture.cursor.column, cursorRow, cursorColumn);
        printBytes("last frame", frame);
        FUZZ_REQUIRE(false, "the cursor stands where the model has it");
    }
    FUZZ_REQUIRE(terminal.autowrap() == (t.can.autoMargins && !t.turnsAutowrapOff()),
                 "autowrap is off while the program runs, where the terminal can turn it off");
    const int bottom = t.hasScrollRegion() && viewport.rows > Screen::TEXT_ROWS
                           ? Screen::TEXT_ROWS + offset
                           : viewport.rows;
    if (picture.scrollTop != 1 || picture.scrollBottom != bottom) {
        printTerminal(t, terminal);
        printBytes("last frame", frame);
        FUZZ_REQUIRE(false, "the scroll region ends with the text area, where there is one");
    }
}

// The lowest terminal row that shows something the program drew: a character or a
// coloured blank in the model's region.
NOT_TRACED int lowestDrawnRow(const TerminalEmulator& terminal, const TerminalViewport& viewport) {
    int lowest = 0;
    for (int r = viewport.firstShownRow(); r <= viewport.lastShownRow(); ++r) {
        const int row = r + viewport.rowOffset;
        for (int c = 1; c <= viewport.visibleColumns(); ++c) {
            const TerminalCell& cell = terminal.at(row, c);
            if (cell.foreign) continue;
            if (!cell.blank() || cell.pen.reverse || cell.pen.background > 0) lowest = row;
        }
    }
    return lowest;
}

// Given back, the terminal is as the program found it, and the cursor at the start of a
// row below everything the program drew (`lowest` before, moved up by as many rows as
// giving back scrolled the screen; a row scrolled in may take the colours the terminal
// had before the program, which are not the program's).
NOT_TRACED void checkGivenBack(const Terminal& t, const TerminalEmulator& terminal, int lowest,
                               long scrolls, const Pen& penFound, const std::string& bytes) {
    const testing_support::TerminalPicture& picture = terminal.picture();
    FUZZ_REQUIRE(terminal.autowrap() == t.can.autoMargins, "autowrap is as it was");
    FUZZ_REQUIRE(picture.scrollTop == 1 && picture.scrollBottom == picture.rows,
                 "the whole screen scrolls again");
    FUZZ_REQUIRE(picture.pen == Pen{} || picture.pen == penFound,
                 "the colours are off, or as the program found them");
    if (picture.cursor.column != 1 || picture.cursor.row <= lowest - scrolls) {
        printTerminal(t, terminal);
        std::fprintf(stderr, "cursor on %d,%d, the program drew on row %d, scrolled %ld\n",
                     picture.cursor.row, picture.cursor.column, lowest, scrolls);
        for (int c = 1; c <= picture.columns && lowest - scrolls >= 1; ++c) {
            const TerminalCell& cell = picture.at(lowest - scrolls, c);
            if (cell.foreign || (cell.blank() && !cell.pen.reverse && cell.pen.background <= 0))
                continue;
            std::fprintf(stderr, "column %d: ", c);
            printCell("shows", cell);
            break;
        }
        printBytes("given back with", bytes);
        FUZZ_REQUIRE(false, "the cursor is left at the start of a row below the program's");
    }
}

// A terminal the renderer draws on, resized or handed back and taken again as the
// operations say.
class Run {
  public:
    explicit Run(Input& input) : input_(input) {
        const std::uint8_t ways = input.byte();
        const std::uint8_t first = input.byte();
        terminal_ = describedBy(ways, first, input.byte());
        looks_ = looksOn(terminal_.can);
        const int rows = 1 + input.below(MAX_ROWS);
        const int low = input.byte();
        const int columns = widthOf(low | input.byte() << 8);
        newEmulator(rows, columns);
        renderer_ = std::make_unique<TerminalRenderer>(rows, columns, terminal_.can);

        // The program starts where the terminal's cursor stands, as far as it knows.
        const int startRow = input.byte();
        const int startColumn = 1 + input.below(columns);
        std::optional<terminal::CursorReport> report;
        if (startRow != 0) {
            report = terminal::CursorReport{1 + (startRow - 1) % rows, startColumn};
            emulator_->placeCursor(report->row, report->column);
        } else {
            emulator_->placeCursor(1 + startColumn % rows, startColumn);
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

    // A terminal that wraps at once has its last column left alone: one column wide, it
    // would have none to draw in.
    int widthOf(int bytes) const {
        const int columns = 1 + bytes % MAX_COLUMNS;
        return terminal_.wrapsAtOnce() ? std::max(columns, 2) : columns;
    }
    TerminalViewport viewport() const {
        const int columns = emulator_->columns();
        return TerminalViewport{emulator_->rows(),
                                std::max(terminal_.wrapsAtOnce() ? columns - 1 : columns, 1),
                                renderer_->rowOffset()};
    }
    NOT_TRACED void newEmulator(int rows, int columns) {
        emulator_ = std::make_unique<TerminalEmulator>(rows, columns);
        emulator_->backColourErase = terminal_.can.backColourErase;
        emulator_->holdsCursorAtEdge = terminal_.can.newlineGlitch;
        emulator_->lineFeedReturns = terminal_.lineFeedReturns;
        emulator_->cursorPastLastColumn = terminal_.pastLastColumn;
        if (!terminal_.can.autoMargins) emulator_->feed("\x1b[?7l");
        emulator_->fillWithForeignText();
    }
    // The terminal draws with what some program before this one left: colours where it
    // has them, blink, bold or reverse where it can turn them off again.
    NOT_TRACED void penBefore(Attribute a) {
        if (!terminal_.hasAttributes()) return;
        std::string sgr = "\x1b[0";
        if (terminal_.can.colours > 0) {
            sgr += ";" + std::to_string(30 + ANSI[a.foreground & 7]);
            sgr += ";" + std::to_string(40 + ANSI[a.background & 7]);
        }
        if (a.blink) sgr += ";5";
        if (a.foreground >= 8) sgr += ";1";
        if (a.foreground == 0) sgr += ";7";
        emulator_->feed(sgr + "m");
        penFound_ = emulator_->picture().pen;
    }
    void toggleKeyLabels(Attribute number);
    void handBack(bool garbled);
    void resize(int rows, int columns);
    void feed(const std::string& bytes);

    Input& input_;
    Terminal terminal_;
    std::array<Look, 256> looks_{};
    Screen screen_;
    std::unique_ptr<TerminalEmulator> emulator_;
    std::unique_ptr<TerminalRenderer> renderer_;
    Pen penFound_;
    bool keyLabelsShown_ = false;
    std::string frame_;
    // The lowest terminal row showing what the program drew at its last present (moved
    // up as giving the terminal back scrolls it), 0 for none; taken when the terminal is
    // first given back after a present.
    int lowestDrawn_ = 0;
    bool givenBack_ = false;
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
            resize(rows, widthOf(low | input_.byte() << 8));
            break;
        }
        default:
            break;
    }
}

// As the console draws them: the ten key numbers, each followed by its empty label field
// in reverse colours.
NOT_TRACED void Run::toggleKeyLabels(Attribute number) {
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
    const std::size_t before = emulator_->notUnderstood().size();
    emulator_->feed(bytes);
    if (emulator_->notUnderstood().size() != before) {
        printTerminal(terminal_, *emulator_);
        std::fprintf(stderr, "the terminal does not understand: %s\n",
                     emulator_->notUnderstood()[before].c_str());
        printBytes("sent", bytes);
        FUZZ_REQUIRE(false, "the terminal understands every byte the renderer sends");
    }
}

void Run::present() {
    frame_.clear();
    renderer_->render(screen_, frame_);
    feed(frame_);
    emulator_->endOfFrame();
    checkShowsModel(terminal_, looks_, *emulator_, screen_, viewport(), frame_);
    givenBack_ = false;
}

// The program is stopped and continued: it gives the terminal back, which may then show
// anything (another program's text, its cursor anywhere, its colours), and draws
// everything again.
void Run::handBack(bool garbled) {
    const std::string bytes = renderer_->restoreSequence();
    if (!givenBack_) lowestDrawn_ = lowestDrawnRow(*emulator_, viewport());
    givenBack_ = true;
    const long scrolls = emulator_->counts().scrolls;
    feed(bytes);
    const long scrolled = emulator_->counts().scrolls - scrolls;
    if (!bytes.empty())
        checkGivenBack(terminal_, *emulator_, lowestDrawn_, scrolled, penFound_, bytes);
    lowestDrawn_ -= static_cast<int>(scrolled);
    if (garbled) {
        lowestDrawn_ = 0;  // another program's text now
        emulator_->fillWithForeignText();
        emulator_->placeCursor(1 + input_.below(emulator_->rows()),
                               1 + input_.below(emulator_->columns()));
        penBefore(input_.attribute());
    }
    renderer_->repaint();
}

// A terminal of the new size, as a terminal emulator resizes: whatever it shows, the
// whole screen scrolling, the cursor anywhere.
void Run::resize(int rows, int columns) {
    newEmulator(rows, columns);
    lowestDrawn_ = 0;
    givenBack_ = true;
    emulator_->placeCursor(1 + input_.below(rows), 1 + input_.below(columns));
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
