/*
 * Checks byte costs of terminal output: shortest moves and attribute changes against a full search
 * or counts made by hand, the emulator against sequences with a known effect, and two costs of a
 * whole frame against each other. TerminalEmulator turns bytes into a picture, and the rendering
 * tests compare the picture before with the one after. Rows and columns count from 1; row 24 ends
 * the scrolling region and row 25 lies below it.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "bench/ideal_rendering.h"
#include "bench/rendering_lower_bound.h"
#include "bench/terminal_emulator.h"
#include "console/screen.h"
#include "drawing/terminal_renderer.h"

namespace bench {
namespace {

TEST(ShortestMove, AgreesWithASearchOfEveryMoveSequence) {
    const Position sources[] = {{1, 1},   {1, 80}, {3, 10},  {12, 40}, {24, 1},
                                {24, 80}, {25, 1}, {25, 57}, {13, 63}, {20, 9}};
    for (const Position from : sources) {
        const std::vector<int> searched = searchedMoveBytes(from, 24, 25, 80);
        for (int row = 1; row <= 25; ++row) {
            for (int column = 1; column <= 80; ++column) {
                // The table runs row by row from index 0, so row 3, column 10 is at 2 * 80 + 9 =
                // 169. ASSERT ends the test at the first difference instead of printing up to
                // 20,000 of them.
                ASSERT_EQ(shortestMoveBytes(from, {row, column}, 24),
                          searched[static_cast<std::size_t>((row - 1) * 80 + column - 1)])
                    << from.row << "," << from.column << " -> " << row << "," << column;
            }
        }
    }
}

// LF is counted only from column 1. As a plain step down from any column it would take 3,10 to
// 4,10 in 1 byte, and if it also returned to column 1 it would take 3,10 to 5,1 in 2; both are
// expected to cost 3.
TEST(ShortestMove, KnownMoves) {
    struct Case {
        Position from, to;
        int bytes;
    };
    const Case cases[] = {
        {{3, 10}, {3, 10}, 0}, {{3, 10}, {3, 9}, 1},  // BS
        {{3, 10}, {3, 1}, 1},                         // CR
        {{3, 10}, {3, 14}, 4},                        // ESC [ 4 C
        {{3, 10}, {4, 10}, 3},                        // ESC [ B
        {{3, 1}, {6, 1}, 3},                          // LF LF LF
        {{3, 10}, {5, 1}, 3},                         // CR LF LF
        {{24, 5}, {25, 5}, 7},                        // ESC [ 2 5 ; 5 H: B stops at row 24
        {{20, 1}, {1, 5}, 5},                         // ESC [ ; 5 H
        {{24, 1}, {23, 1}, 3},                        // ESC [ A
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortestMoveBytes(c.from, c.to, 24), c.bytes)
            << c.from.row << "," << c.from.column << " -> " << c.to.row << "," << c.to.column;
}

TEST(ShortestAttribute, KnownChanges) {
    struct Case {
        Pen from, to;
        int bytes;
    };
    // The default pen {} is not 7 on 0, so leaving it for that pen has to name both colours. In
    // the last case a reset would lose the background too, and ESC [ ; 3 7 ; 4 0 m takes 9 bytes
    // against 8.
    const Case cases[] = {
        {{7, 0, false}, {7, 0, false}, 0},
        {{7, 0, false}, {11, 0, false}, 5},  // ESC [ 9 3 m
        {{7, 0, false}, {7, 0, true}, 4},    // ESC [ 5 m
        {{7, 0, false}, {3, 5, false}, 8},   // ESC [ 3 3 ; 4 5 m
        {{7, 0, true}, {}, 3},               // ESC [ m
        {{}, {7, 0, false}, 8},              // ESC [ 3 7 ; 4 0 m
        {{2, 0, true}, {7, 0, false}, 8},    // ESC [ 3 7 ; 2 5 m, shorter than a reset
    };
    for (const Case& c : cases) EXPECT_EQ(shortestAttributeBytes(c.from, c.to), c.bytes);
}

TEST(TerminalEmulator, DrawsWhatItIsSent) {
    TerminalEmulator terminal(25, 80);
    terminal.feed("\x1b[?7l\x1b[1;24r\x1b[3;5H\x1b[31;44mab\xc3\xa8");
    // Refers to the emulator's own picture, so the checks further down see what later feeds
    // change. The bytes c3 a8 make one character: three cells are filled and the cursor goes from
    // column 5 to 8.
    const TerminalPicture& p = terminal.picture();
    EXPECT_EQ(p.at(3, 5).character, U'a');
    EXPECT_EQ(p.at(3, 7).character, U'\u00e8');
    EXPECT_EQ(p.at(3, 6).pen, (Pen{1, 4, false}));
    EXPECT_EQ(p.cursor, (Position{3, 8}));
    EXPECT_FALSE(terminal.autowrap());

    terminal.feed("\x1b[K");  // the rest of the row in the current background
    EXPECT_TRUE(p.at(3, 80).blank());
    EXPECT_EQ(p.at(3, 80).pen.background, 4);

    // The pen is reset before the scroll, so the row that comes in at 24 has the default
    // background, not 4.
    terminal.feed("\x1b[25H\x1b[0mZ\x1b[24H\n");  // LF on row 24 scrolls rows 1-24 only
    EXPECT_EQ(p.at(2, 5).character, U'a');
    EXPECT_EQ(p.at(25, 1).character, U'Z');
    EXPECT_EQ(p.at(24, 1).pen.background, Pen::DEFAULT);

    terminal.feed("\x1b[20;3H\x1b[9B");  // ESC [ B stops at the bottom of the region
    EXPECT_EQ(p.cursor, (Position{24, 3}));
    terminal.feed("\x1b[6n");
    EXPECT_EQ(terminal.takeAnswers(), "\x1b[24;3R");
    EXPECT_EQ(terminal.counts().notUnderstood, 0);
}

TEST(TerminalEmulator, CountsAttributeSequencesThatChangeOrDrawNothing) {
    TerminalEmulator terminal(25, 80);
    terminal.feed("\x1b[31mA\x1b[31mB\x1b[32m\x1b[33mC");
    EXPECT_EQ(terminal.counts().attributeSequences, 4);
    EXPECT_EQ(terminal.counts().attributeUnchanged, 1);  // the second 31
    EXPECT_EQ(terminal.counts().attributeUnused, 1);     // 32, overridden before C
}

TEST(TerminalEmulator, MeasuresEachRunOfMovesAgainstTheShortest) {
    TerminalEmulator terminal(25, 80);
    // Setting the region homes the cursor, so A leaves it at 1,2. Nothing is drawn between the
    // next two sequences, so they are measured as one move.
    terminal.feed("\x1b[1;24rA\x1b[3;2H\x1b[3;6HB\x1b[4;7HC");
    terminal.endOfFrame();
    // 1,2 -> 3,6 took 12 bytes where ESC [ 3 ; 6 H takes 6; 3,7 -> 4,7 took 6 for 3.
    EXPECT_EQ(terminal.counts().moves, 2);
    EXPECT_EQ(terminal.counts().longerMoves, 2);
    EXPECT_EQ(terminal.counts().excessMoveBytes, 6 + 3);
}

// Each picture comes from a new emulator cleared to 7 on 0 with the cursor at 1,1, so two pictures
// differ only through `bytes`. The pen is set before ESC [ J because erased cells take the current
// background.
TerminalPicture picture(std::string_view bytes) {
    TerminalEmulator terminal(25, 80);
    terminal.feed("\x1b[1;24r\x1b[37;40m\x1b[J");
    terminal.feed(bytes);
    return terminal.picture();
}

TEST(RenderingBounds, OneCharacterAtTheCursorOrElsewhere) {
    const TerminalPicture before = picture("");
    const TerminalPicture here = picture("A");
    EXPECT_EQ(smallestRendering(before, here).total(), 1);
    EXPECT_EQ(idealRendering(before, here), 1);
    const TerminalPicture there = picture("\x1b[5;10HA");
    EXPECT_EQ(smallestRendering(before, there).total(), 2);  // the character and a move
    EXPECT_EQ(idealRendering(before, there), 7 + 1);         // ESC [ 5 ; 1 0 H, A
}

TEST(RenderingBounds, ScrolledTextCostsItsLineFeeds) {
    // Both pictures leave the cursor at 24,1, where an LF scrolls the region, so HELLO rises from
    // row 10 to row 7 without any cursor move.
    const TerminalPicture before = picture("\x1b[10HHELLO\x1b[24H");
    const TerminalPicture after = picture("\x1b[7HHELLO\x1b[24H");
    EXPECT_EQ(smallestRendering(before, after).total(), 3);  // three LFs, the cursor on row 24
    EXPECT_EQ(idealRendering(before, after), 3);
}

// Whatever the program's renderer sends for random changes of the screen, the floor is
// never above it, nor above the ideal rendering.
TEST(RenderingBounds, TheFloorIsNeverAboveARealRendering) {
    // The fixed seed makes a failing frame repeatable with the same standard library; another
    // library's distribution may draw other numbers.
    std::mt19937 random(7);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    console::Screen screen;
    terminal::TerminalRenderer renderer(25, 80);
    TerminalEmulator terminal(25, 80);
    for (int frame = 0; frame < 400; ++frame) {
        // Copied, since the feed below changes the emulator's picture; `after` can be a reference
        // because nothing more is fed before it is compared.
        const TerminalPicture before = terminal.picture();
        const int changes = pick(0, 6);
        for (int i = 0; i < changes; ++i) {
            const console::Attribute attribute{static_cast<std::uint8_t>(pick(0, 15)),
                                               static_cast<std::uint8_t>(pick(0, 7)),
                                               pick(0, 5) == 0};
            switch (pick(0, 5)) {
                case 0:
                    screen.clear(attribute);
                    break;
                case 1:
                    screen.newLine(attribute);
                    break;
                case 2:
                    screen.moveCursor(pick(1, 24), pick(1, 80));
                    break;
                default:
                    // Three of the six draws come here, and up to 90 characters in a row make the
                    // text run past column 80.
                    for (int n = pick(1, 90); n > 0; --n)
                        screen.putCharacter(pick(0, 3) == 0 ? ' ' : 'A' + pick(0, 25), attribute);
            }
        }
        std::string bytes;
        renderer.render(screen, bytes);
        terminal.feed(bytes);
        const TerminalPicture& after = terminal.picture();
        const long floor = smallestRendering(before, after).total();
        ASSERT_LE(floor, static_cast<long>(bytes.size())) << "frame " << frame;
        ASSERT_LE(floor, idealRendering(before, after)) << "frame " << frame;
    }
}

}  // namespace
}  // namespace bench
