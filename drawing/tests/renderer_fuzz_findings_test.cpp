// Faults the renderer fuzz target found (fuzz/renderer_fuzzer.cpp), each reduced to the
// few frames that show it; their fuzz inputs are kept in fuzz/corpus/renderer/.
#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"
#include "drawing/terminal_renderer.h"
#include "testing/terminal_emulator.h"
#include "testing/terminal_shows_model.h"
#include "tty/terminal_capabilities.h"

namespace terminal {
namespace {

using testing_support::TerminalEmulator;

constexpr console::Attribute GREY{7, 0, false};

// A VT100-like entry whose autowrap cannot be turned off and that wraps at once after a
// character in the last column (am without xenl, no rmam): the renderer leaves that
// column alone.
TerminalCapabilities wrappingAtOnce() {
    TerminalDescription d;
    d.name = "wraps at once";
    d.autoMargins = true;
    d.newlineGlitch = false;
    d.strings = {{"cup", "\x1b[%i%p1%d;%p2%dH"},
                 {"cr", "\r"},
                 {"cuu1", "\x1b[A"},
                 {"cud1", "\x1b[B"},
                 {"cuf1", "\x1b[C"},
                 {"cub1", "\b"},
                 {"el", "\x1b[K"},
                 {"ed", "\x1b[J"},
                 {"sgr0", "\x1b[m"}};
    return TerminalCapabilities::from(d);
}

struct Drawn {
    TerminalEmulator terminal{24, 80};
    TerminalRenderer renderer{24, 80, wrappingAtOnce()};
    console::Screen screen;

    Drawn() {
        terminal.holdsCursorAtEdge = false;
        screen.clear(GREY);
        present();
    }
    void present() {
        std::string out;
        renderer.render(screen, out);
        terminal.feed(out);
    }
};

// A character in column 79, the last the renderer uses, leaves the terminal's cursor in
// column 80, not on the character: the next cell drawn below it and the cursor itself
// must still land in column 79.
TEST(RendererFuzzFindings, AfterTheLastUsableColumnOfATerminalThatWrapsAtOnce) {
    {
        SCOPED_TRACE("the cell below");
        Drawn d;
        d.screen.setCell(1, 79, console::Cell{'A', GREY});
        d.screen.setCell(2, 79, console::Cell{'B', GREY});
        d.screen.moveCursor(5, 1);
        d.present();
        EXPECT_TRUE(d.terminal.notUnderstood().empty());
        EXPECT_EQ(d.terminal.rowText(1, 79, 80), "A ");
        EXPECT_EQ(d.terminal.rowText(2, 79, 80), "B ");
        EXPECT_EQ(d.terminal.rowText(3, 1, 1), " ");
    }
    {
        SCOPED_TRACE("the cursor after typing up to the edge");
        Drawn d;
        d.screen.moveCursor(3, 75);
        for (char c : std::string("ABCDEF")) d.screen.putCharacter(std::uint8_t(c), GREY);
        d.present();
        EXPECT_EQ(d.terminal.rowText(3, 75, 80), "ABCDE ");
        EXPECT_EQ(d.terminal.cursorRow(), 3);
        EXPECT_EQ(d.terminal.cursorColumn(), 79);
    }
}

// A terminal without colours but with background colour erase (linux-m, the Linux
// console without colours): an erase takes the current background, never reverse video,
// so a coloured blank, shown in reverse, cannot be erased into place.
TEST(RendererFuzzFindings, AMonoTerminalWithBackColourEraseShowsColouredBlanksInReverse) {
    TerminalDescription d;
    d.name = "mono with bce";
    d.autoMargins = true;
    d.newlineGlitch = true;
    d.backColourErase = true;
    d.strings = {{"cup", "\x1b[%i%p1%d;%p2%dH"},
                 {"csr", "\x1b[%i%p1%d;%p2%dr"},
                 {"cr", "\r"},
                 {"el", "\x1b[K"},
                 {"el1", "\x1b[1K"},
                 {"ed", "\x1b[J"},
                 {"sgr0", "\x1b[m"},
                 {"rev", "\x1b[7m"},
                 {"rmam", "\x1b[?7l"},
                 {"smam", "\x1b[?7h"}};
    TerminalEmulator terminal(25, 80);
    TerminalRenderer renderer(25, 80, TerminalCapabilities::from(d));
    console::Screen screen;
    screen.clear(console::Attribute{7, 3, false});  // every cell a coloured blank
    for (int column = 1; column <= 80; ++column)
        screen.setCell(5, column, console::Cell{' ', GREY});
    std::string out;
    renderer.render(screen, out);
    terminal.feed(out);
    EXPECT_TRUE(terminal.notUnderstood().empty());
    for (const int row : {1, 4, 6, 24, 25}) {
        for (const int column : {1, 40, 80}) {
            EXPECT_TRUE(terminal.at(row, column).pen.reverse) << row << "," << column;
        }
    }
    EXPECT_FALSE(terminal.at(5, 1).pen.reverse);
    EXPECT_FALSE(terminal.at(5, 80).pen.reverse);
}

// A terminal that can erase a row only from its start (el1, without el or ed): a row
// of blanks to the last column is erased from the start up to there, never by the erase
// to the end it does not have.
TEST(RendererFuzzFindings, ARowErasedFromItsStartToTheLastColumnOnATerminalWithoutOtherErases) {
    TerminalDescription d;
    d.name = "el1 only";
    d.autoMargins = true;
    d.newlineGlitch = true;
    d.strings = {{"cup", "\x1b[%i%p1%d;%p2%dH"},
                 {"cr", "\r"},
                 {"el1", "\x1b[1K"},
                 {"rmam", "\x1b[?7l"},
                 {"smam", "\x1b[?7h"}};
    const TerminalCapabilities can = TerminalCapabilities::from(d);
    TerminalEmulator terminal(25, 80);
    terminal.backColourErase = false;
    terminal.fillWithForeignText();
    TerminalRenderer renderer(25, 80, can);
    console::Screen screen;
    screen.clear(GREY);
    screen.moveCursor(3, 1);
    for (const char c : std::string("testo")) screen.putCharacter(std::uint8_t(c), GREY);
    std::string out;
    renderer.render(screen, out);
    terminal.feed(out);
    EXPECT_TRUE(terminal.notUnderstood().empty());
    EXPECT_EQ(testing_support::whereNotShown(terminal.picture(), screen, can,
                                             TerminalViewport{25, 80, 0}, false),
              "");
}

}  // namespace
}  // namespace terminal
