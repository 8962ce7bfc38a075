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
//   Decoder::apply (renderer_input.h). An attribute byte is foreground (low 4 bits),
//   background (3 bits) and blink (the top bit).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "console/screen.h"
#include "fuzz_check.h"
#include "renderer_input.h"
#include "tty/terminal_capabilities.h"
#include "drawing/terminal_renderer.h"
#include "drawing/terminal_viewport.h"
#include "testing/terminal_emulator.h"
#include "testing/terminal_shows_model.h"

namespace {

using console::Attribute;
using console::Cell;
using console::Screen;
using renderer_input::Found;
using renderer_input::Terminal;
using terminal::TerminalCapabilities;
using terminal::TerminalRenderer;
using terminal::TerminalViewport;
using testing_support::Pen;
using testing_support::TerminalCell;
using testing_support::TerminalEmulator;

// The PC colour order into the ANSI order.
constexpr std::array<int, 8> ANSI = {0, 4, 2, 6, 1, 5, 3, 7};

// The bytes of a frame, escaped, for the report of a broken invariant.
NOT_TRACED void printBytes(const char* what, const std::string& bytes) {
    std::fprintf(stderr, "%s (%zu bytes):%s\n", what, bytes.size(),
                 renderer_input::escaped(bytes).c_str());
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

NOT_TRACED void checkShowsModel(const Terminal& t, const TerminalEmulator& terminal,
                                const Screen& screen, const TerminalViewport& viewport,
                                const std::string& frame) {
    const testing_support::TerminalPicture& picture = terminal.picture();
    const int offset = viewport.rowOffset;
    FUZZ_REQUIRE(viewport.offsetLimit(offset) == offset, "the model lies within the terminal");
    // Text from before the program may stay where it never wrote, until the first clear.
    const std::string fault =
        testing_support::whereNotShown(picture, screen, t.can, viewport, screen.clearCount() == 0);
    if (!fault.empty()) {
        printTerminal(t, terminal);
        std::fprintf(stderr, "model row 1 on the terminal's row %d: %s\n", 1 + offset,
                     fault.c_str());
        printBytes("last frame", frame);
        FUZZ_REQUIRE(false, "the terminal shows the model's visible region and its cursor");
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
    explicit Run(const renderer_input::Decoder& decoder)
        : terminal_(decoder.start().terminal), screen_(decoder.screen()) {
        const renderer_input::Start& start = decoder.start();
        newEmulator(start.rows, start.columns);
        renderer_ = std::make_unique<TerminalRenderer>(start.rows, start.columns, terminal_.can);
        // The program starts where the terminal's cursor stands, as far as it knows.
        emulator_->placeCursor(start.found.row, start.found.column);
        renderer_->setRowOffset(start.rowOffset);
        penBefore(start.found.pen);
    }

    void present();
    void handBack(const std::optional<Found>& garbled);
    void resize(int rows, int columns, const Found& found);

  private:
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
    void feed(const std::string& bytes);

    const Terminal terminal_;
    const Screen& screen_;
    std::unique_ptr<TerminalEmulator> emulator_;
    std::unique_ptr<TerminalRenderer> renderer_;
    Pen penFound_;
    std::string frame_;
    // The lowest terminal row showing what the program drew at its last present (moved
    // up as giving the terminal back scrolls it), 0 for none; taken when the terminal is
    // first given back after a present.
    int lowestDrawn_ = 0;
    bool givenBack_ = false;
};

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
    checkShowsModel(terminal_, *emulator_, screen_, viewport(), frame_);
    givenBack_ = false;
}

// The program is stopped and continued: it gives the terminal back, which may then show
// anything (another program's text, its cursor anywhere, its colours), and draws
// everything again.
void Run::handBack(const std::optional<Found>& garbled) {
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
        emulator_->placeCursor(garbled->row, garbled->column);
        penBefore(garbled->pen);
    }
    renderer_->repaint();
}

// A terminal of the new size, as a terminal emulator resizes: whatever it shows, the
// whole screen scrolling, the cursor anywhere.
void Run::resize(int rows, int columns, const Found& found) {
    newEmulator(rows, columns);
    lowestDrawn_ = 0;
    givenBack_ = true;
    emulator_->placeCursor(found.row, found.column);
    penBefore(found.pen);
    renderer_->resize(rows, columns);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    renderer_input::Decoder decoder(data, size);
    Run run(decoder);
    while (!decoder.ended()) decoder.apply(run);
    run.present();
    return 0;
}
