/*
 * Drives a Console over a model screen and compares the cells, the cursor and the scroll count
 * with what the terminal rules demand. A test puts the cursor somewhere, calls one or more console
 * operations and then reads the screen back, with rows and columns counted from 1. Table-driven
 * suites do the same for item fitting, tab targets, colour numbers and interrupts. Operations that
 * end the run are expected to throw RunEnded after their report is on the screen, so the screen is
 * still examined after the throw.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/run_end.h"
#include "testing/model_console.h"

namespace console {
namespace {

constexpr std::string_view CLOSING_TEXT = "Premere un tasto per tornare al sistema";

// A text of `length` characters, each telling its place: ABC...Zabc...z0123456789AB...
std::string sample(std::size_t length) {
    static constexpr std::string_view ALPHABET =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string text;
    // The alphabet has 62 characters, so index 62 is A again and the last of 80 is R. Neighbouring
    // characters always differ, which makes a lost, doubled or shifted character show up in a
    // comparison.
    for (std::size_t i = 0; i < length; ++i) text.push_back(ALPHABET[i % ALPHABET.size()]);
    return text;
}

// A screen row as rowText gives it: the text, then blanks up to column 80.
std::string row(std::string_view text) {
    std::string full(text);
    // The resize pads a short text but would also cut one longer than 80, so the callers pass at
    // most one row's worth.
    full.resize(Screen::COLUMNS, ' ');
    return full;
}

// The base supplies the screen, console, keys and interrupt used throughout. GoogleTest builds a
// new fixture object for each test, so no text, colour or raised interrupt carries over from one
// test to the next.
class ConsoleOutput : public testing::Test, public testing_support::QuietConsole {
  protected:
    // Places the cursor, a pending wrap being column 81.
    void at(int rowNumber, int column) { screen.moveCursor(rowNumber, column); }
    void expectCursor(int rowNumber, int column) {
        EXPECT_EQ(screen.cursorRow(), rowNumber);
        EXPECT_EQ(screen.cursorColumn(), column);
    }
};

// After 80 characters the cursor waits at column 81 of row 1. Ending the line must use up that
// pending wrap; wrapping first and then ending the line would leave row 2 empty and put "next" on
// row 3.
TEST_F(ConsoleOutput, LineFilledToColumnEightyAndEndedLeavesNoEmptyRow) {
    const std::string text = sample(80);
    console.printText(text);
    console.endLine();
    expectCursor(2, 1);
    console.printText("next");
    EXPECT_EQ(screen.rowText(1), text);
    EXPECT_EQ(screen.rowText(2), row("next"));
}

TEST_F(ConsoleOutput, TextLongerThanALineWrapsAtColumnEighty) {
    const std::string text = sample(98);
    console.printText(text);
    EXPECT_EQ(screen.rowText(1), text.substr(0, 80));
    EXPECT_EQ(screen.rowText(2), row(text.substr(80)));
    // Of the 98 characters 80 fill row 1 and 18 go to row 2, so the cursor stands at column 19.
    expectCursor(2, 19);
}

TEST_F(ConsoleOutput, TextAfterAFilledLineStartsOnTheVeryNextRow) {
    console.printText(sample(80));
    console.printText("abc");
    EXPECT_EQ(screen.rowText(2), row("abc"));
    expectCursor(2, 4);
}

// One starting column and text length, with the place where the text must begin. At column 71 the
// room is 80 - 70 = 10, so 11 characters begin at row 6, column 1; at column 70 the room is 11 and
// they stay on row 5.
struct FitCase {
    int column;          // where the cursor stands, 81 for a pending wrap
    std::size_t length;  // of the text written
    int row;             // where the text begins: 5 on the same row, 6 on the next
    int startColumn;
};

// GoogleTest finds this overload through the namespace of its argument and uses it to describe a
// failing case, so it must stay in the same namespace as the struct.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.length << " characters at column " << c.column;
}

class FitRule : public ConsoleOutput, public testing::WithParamInterface<FitCase> {};

TEST_P(FitRule, ItemThatDoesNotFitTheRestOfTheLineStartsTheNextOne) {
    const FitCase& c = GetParam();
    const std::string text = sample(c.length);
    at(5, c.column);
    console.printText(text);
    // Only the part on the first row is compared, because a text longer than a row continues
    // below: 200 characters from column 1 give min(200, 80) = 80. The template argument is spelled
    // out since the two operands have different types.
    const std::size_t onRow = std::min<std::size_t>(c.length, 81 - c.startColumn);
    EXPECT_EQ(screen.rowText(c.row).substr(c.startColumn - 1, onRow), text.substr(0, onRow));
    // An item that does not fit moves as a whole. A blank row 5 rules out filling the rest of the
    // line and splitting the item at column 80.
    if (c.row == 6) {
        EXPECT_EQ(screen.rowText(5), row("")) << "nothing written before the new line";
    }
}

// Room is 80 - (column - 1), none in a pending wrap; at column 1 an item is written at
// once whatever its length.
INSTANTIATE_TEST_SUITE_P(Cases, FitRule,
                         testing::Values(FitCase{70, 11, 5, 70}, FitCase{71, 11, 6, 1},
                                         FitCase{80, 1, 5, 80}, FitCase{80, 2, 6, 1},
                                         FitCase{2, 79, 5, 2}, FitCase{2, 80, 6, 1},
                                         FitCase{81, 1, 6, 1}, FitCase{81, 3, 6, 1},
                                         FitCase{1, 1, 5, 1}, FitCase{1, 80, 5, 1},
                                         FitCase{1, 81, 5, 1}, FitCase{1, 200, 5, 1}));

// A free-format number is one item with its sign place and its trailing blank: " 3 " is
// three characters long, so it needs column 78 to stay on the line.
TEST_F(ConsoleOutput, NumberThatDoesNotFitTheRestOfTheLineStartsTheNextOne) {
    struct NumberFitCase {
        int column;
        Real value;
        // Holds the sign place and the trailing blank too, as both count for fitting and for the
        // cursor: "-1.234568E+07 " has 14 characters, so from column 1 the cursor ends at column
        // 15.
        std::string_view shown;
        int row;  // where it begins: 5 on the same row, 6 on the next
        int startColumn;
        int cursorColumn;  // on that row, 81 for a pending wrap
    };
    const NumberFitCase cases[] = {
        {79, 3, " 3 ", 6, 1, 4},
        {78, 3, " 3 ", 5, 78, Screen::PENDING_WRAP_COLUMN},
        {1, -12345678.0f, "-1.234568E+07 ", 5, 1, 15},
    };
    for (const NumberFitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " at column " << c.column);
        // The cases share one screen, so each starts from a cleared one. The cursor is placed
        // afterwards, which keeps the start independent of where clearing leaves it.
        screen.clear(Attribute{});
        at(5, c.column);
        console.printNumber(c.value);
        EXPECT_EQ(screen.rowText(c.row).substr(c.startColumn - 1, c.shown.size()), c.shown);
        if (c.row == 6) {
            EXPECT_EQ(screen.rowText(5), row("")) << "nothing written before";
        }
        expectCursor(c.row, c.cursorColumn);
    }
}

TEST_F(ConsoleOutput, EmptyTextNeverMovesTheCursor) {
    at(5, 50);
    console.printText("");
    expectCursor(5, 50);

    // An empty text must not use up a pending wrap. The cursor stays at column 81 of row 5, and it
    // is the following x that goes to row 6.
    at(5, Screen::PENDING_WRAP_COLUMN);
    console.printText("");
    expectCursor(5, Screen::PENDING_WRAP_COLUMN);
    console.printText("x");
    EXPECT_EQ(screen.rowText(6), row("x"));
}

// The row depends on comparing the target with the cursor: a target at or after the cursor stays
// on row 5, an earlier one goes to row 6. A pending wrap counts as column 81, past every possible
// target, so it always goes to the next row.
struct TabCase {
    int column;  // where the cursor stands, 81 for a pending wrap
    int n;
    int row;  // 5 on the same row, 6 on the next
    int endColumn;
};

void PrintTo(const TabCase& c, std::ostream* os) {
    *os << "tabTo(" << c.n << ") at column " << c.column;
}

class TabTo : public ConsoleOutput, public testing::WithParamInterface<TabCase> {};

TEST_P(TabTo, WritesBlanksUpToTheColumnOrOnTheNextLine) {
    const TabCase& c = GetParam();
    at(5, c.column);
    console.tabTo(c.n);
    expectCursor(c.row, c.endColumn);
}

// The target is ((n - 1) mod 80) + 1, and 1 for n below 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, TabTo,
    testing::Values(TabCase{10, 10, 5, 10}, TabCase{12, 10, 6, 10}, TabCase{1, 10, 5, 10},
                    TabCase{1, 50, 5, 50}, TabCase{49, 65, 5, 65}, TabCase{66, 65, 6, 65},
                    TabCase{81, 10, 6, 10}, TabCase{81, 80, 6, 80}, TabCase{3, 80, 5, 80},
                    TabCase{5, 90, 5, 10}, TabCase{1, 81, 5, 1}, TabCase{5, 81, 6, 1},
                    TabCase{1, 0, 5, 1}, TabCase{5, -3, 6, 1}, TabCase{3, 160, 5, 80}));

TEST_F(ConsoleOutput, TabToTheCursorColumnWritesNothing) {
    at(5, 10);
    // The marked cell and the changed colours make a stray blank visible twice over, in the
    // character and in the attribute.
    screen.setCell(5, 10, Cell{'Q', Attribute{}});
    console.setColors(7, 12);
    console.tabTo(10);
    EXPECT_EQ(screen.cell(5, 10), (Cell{'Q', Attribute{}}));
    expectCursor(5, 10);
}

TEST_F(ConsoleOutput, TabToAnEarlierColumnWritesBlanksInTheCurrentBackground) {
    console.printText("ABCDEFGHIJK");
    console.setColors(7, 12);
    // Eleven characters leave the cursor at column 12, already past the target 10, so the blanks
    // go to columns 1 to 9 of row 2.
    console.tabTo(10);
    expectCursor(2, 10);
    // Background 12 is reduced mod 8 when it reaches a cell, hence 4.
    const Attribute red{7, 4, false};
    for (int column = 1; column <= 9; ++column)
        EXPECT_EQ(screen.cell(2, column), (Cell{' ', red})) << "column " << column;
    EXPECT_EQ(screen.cell(2, 10).attribute, Attribute{}) << "the target column is not written";
    EXPECT_EQ(screen.rowText(1), row("ABCDEFGHIJK"));
}

TEST_F(ConsoleOutput, EndLineOnTheBottomRowScrollsTheTextAreaOnly) {
    // Each row gets its own letter, A on row 1 up to X on row 24, so that after one scroll row r
    // must show the letter of row r + 1.
    for (int r = 1; r <= Screen::TEXT_ROWS; ++r)
        screen.setCell(r, 1, Cell{std::uint8_t('@' + r), {}});
    // This row lies outside the scrolling area. Its own letter and colours would reveal a scroll
    // or a fill that reached it.
    screen.setCell(Screen::KEY_LABEL_ROW, 1, Cell{'K', Attribute{14, 1, false}});
    console.setColors(7, 12);
    at(24, 5);
    console.endLine();

    expectCursor(24, 1);
    EXPECT_EQ(screen.scrollCount(), 1u);
    for (int r = 1; r <= 23; ++r)
        EXPECT_EQ(screen.cell(r, 1).character, '@' + r + 1) << "row " << r;
    // The row uncovered by the scroll takes the colours in force, not the default ones.
    for (int column = 1; column <= Screen::COLUMNS; ++column)
        EXPECT_EQ(screen.cell(24, column), (Cell{' ', Attribute{7, 4, false}})) << column;
    EXPECT_EQ(screen.cell(Screen::KEY_LABEL_ROW, 1), (Cell{'K', Attribute{14, 1, false}}));
}

TEST_F(ConsoleOutput, FilledBottomRowEndedScrollsOnce) {
    at(24, 1);
    // Filling row 24 only leaves a wrap pending and must not scroll yet. The single scroll comes
    // with endLine, which moves the full text to row 23.
    console.printText(sample(80));
    console.endLine();
    EXPECT_EQ(screen.scrollCount(), 1u);
    EXPECT_EQ(screen.rowText(23), sample(80));
    expectCursor(24, 1);
}

TEST_F(ConsoleOutput, ClearScreenUsesTheColoursInForceBeforeIt) {
    console.printText("old");
    console.setColors(7, 12);
    at(7, Screen::PENDING_WRAP_COLUMN);
    console.clearScreen();
    expectCursor(1, 1);
    // The check covers all of Screen::ROWS, not just the text rows. ASSERT stops at the first
    // wrong cell, where EXPECT could report every cell of the screen.
    for (int r = 1; r <= Screen::ROWS; ++r)
        for (int column = 1; column <= Screen::COLUMNS; ++column)
            ASSERT_EQ(screen.cell(r, column), (Cell{' ', Attribute{7, 4, false}}))
                << "row " << r << " column " << column;
}

TEST_F(ConsoleOutput, ColoursSetAfterClearScreenShowOnlyBehindLaterText) {
    console.printText("old");
    console.clearScreen();
    console.setColors(7, 12);
    console.printText("X");
    EXPECT_EQ(screen.cell(1, 1), (Cell{'X', Attribute{7, 4, false}}));
    // Row 1 is checked from column 2, as column 1 holds the X. Columns 2 and 3 also show that the
    // rest of "old" was erased and that setColors repaints nothing.
    for (int r = 1; r <= Screen::ROWS; ++r)
        for (int column = (r == 1 ? 2 : 1); column <= Screen::COLUMNS; ++column)
            ASSERT_EQ(screen.cell(r, column), (Cell{' ', Attribute{}}))
                << "row " << r << " column " << column;
}

// Colour numbers as the program gives them, with the cell attribute they produce: foreground 18
// becomes 18 - 16 = 2 with blinking set.
struct ColourCase {
    int foreground;
    int background;
    Attribute attribute;
};

void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << "setColors(" << c.foreground << ", " << c.background << ")";
}

class DerivedAttribute : public ConsoleOutput, public testing::WithParamInterface<ColourCase> {};

TEST_P(DerivedAttribute, GivesTheCellsWrittenAfterwards) {
    console.printText("a");
    console.setColors(GetParam().foreground, GetParam().background, 1);
    console.printText("b");
    EXPECT_EQ(screen.cell(1, 1).attribute, Attribute{}) << "cells already written keep theirs";
    EXPECT_EQ(screen.cell(1, 2).attribute, GetParam().attribute);
}

// Foreground mod 16, blinking from 16; background mod 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, DerivedAttribute,
    testing::Values(ColourCase{7, 0, {7, 0, false}}, ColourCase{14, 5, {14, 5, false}},
                    ColourCase{18, 0, {2, 0, true}}, ColourCase{7, 12, {7, 4, false}},
                    ColourCase{15, 7, {15, 7, false}}, ColourCase{16, 8, {0, 0, true}},
                    ColourCase{31, 15, {15, 7, true}}, ColourCase{0, 0, {0, 0, false}}));

TEST_F(ConsoleOutput, SetColorsKeepsEveryAbsentColour) {
    console.setColors(7, 12, 1);
    console.setColors(14, std::nullopt, 1);
    // The getters return the numbers as they were given, so background reads 12 here while the
    // cell written below carries the reduced value 4.
    EXPECT_EQ(console.foreground(), 14);
    EXPECT_EQ(console.background(), 12);
    console.printText("y");
    EXPECT_EQ(screen.cell(1, 1).attribute, (Attribute{14, 4, false}));

    // Arguments left out count as absent, just like nullopt, so background 12 and border 1 stay in
    // force.
    console.setColors(18);
    EXPECT_EQ(console.background(), 12);
    EXPECT_EQ(console.border(), 1);
    console.printText("g");
    EXPECT_EQ(screen.cell(1, 2).attribute, (Attribute{2, 4, true}));

    console.setColors(std::nullopt, std::nullopt, 3);
    EXPECT_EQ(console.foreground(), 18);
    EXPECT_EQ(console.background(), 12);
    EXPECT_EQ(console.border(), 3);
}

// A colour without a value is left unchanged by the call and is not checked. The last two cases
// use this to show that one bad colour is enough to end the run.
struct IllegalColours {
    std::optional<int> foreground, background, border;
};

void PrintTo(const IllegalColours& c, std::ostream* os) {
    auto show = [os](const std::optional<int>& v) { *os << (v ? std::to_string(*v) : "-"); };
    *os << "setColors(";
    show(c.foreground);
    *os << ", ";
    show(c.background);
    *os << ", ";
    show(c.border);
    *os << ")";
}

class ColourOutOfRange : public ConsoleOutput,
                         public testing::WithParamInterface<IllegalColours> {};

TEST_P(ColourOutOfRange, EndsTheRunWithTheIllegalCallReport) {
    console.printText("abc");
    const IllegalColours& c = GetParam();
    EXPECT_THROW(console.setColors(c.foreground, c.background, c.border), RunEnded);
    EXPECT_EQ(screen.rowText(1), row("abc"));
    // Only the start of the report is compared here. The printUsing test near the end of these
    // tests compares a whole line, which also names the operation. The report starts on a new row
    // because "abc" left the cursor past column 1.
    EXPECT_TRUE(screen.rowText(2).starts_with("Chiamata di funzione non lecita"));
    EXPECT_EQ(screen.rowText(3), row(""));
    EXPECT_EQ(screen.rowText(4), row(CLOSING_TEXT));
    expectCursor(5, 1);
}

// The first six cases put one colour just outside its range: 0 to 31 for the foreground, 0 to 15
// for the background and for the border.
INSTANTIATE_TEST_SUITE_P(Cases, ColourOutOfRange,
                         testing::Values(IllegalColours{32, 0, 0}, IllegalColours{-1, 0, 0},
                                         IllegalColours{7, 16, 0}, IllegalColours{7, -1, 0},
                                         IllegalColours{7, 0, 16}, IllegalColours{7, 0, -1},
                                         IllegalColours{std::nullopt, 16, std::nullopt},
                                         IllegalColours{std::nullopt, std::nullopt, 99}));

TEST_F(ConsoleOutput, ColoursAtTheEndsOfTheirRangesAreAccepted) {
    EXPECT_NO_THROW(console.setColors(31, 15, 15));
    EXPECT_NO_THROW(console.setColors(0, 0, 0));
}

// The name becomes part of the generated test name, so it must be unique in the list and made only
// of letters, digits or underscores.
struct Operation {
    const char* name;
    std::function<void(Console&)> run;
};

void PrintTo(const Operation& o, std::ostream* os) {
    *os << o.name;
}

class InterruptWhileWriting : public ConsoleOutput,
                              public testing::WithParamInterface<Operation> {};

TEST_P(InterruptWhileWriting, NextOperationWritesInterruzioneAndTheClosingMessage) {
    console.printText("ABC");
    keys.type("xyz");
    // The flag is raised before the call, and the operation must notice it before doing its own
    // work: no DEF appears, clearScreen leaves ABC standing and setColors leaves 7 and 0 in force.
    interrupt.raise();
    EXPECT_THROW(GetParam().run(console), RunEnded);

    EXPECT_EQ(screen.rowText(1), row("ABC*Interruzione*"));
    EXPECT_EQ(screen.rowText(2), row(CLOSING_TEXT));
    expectCursor(3, 1);
    EXPECT_TRUE(keys.empty()) << "keys typed before are discarded";
    EXPECT_EQ(console.foreground(), 7);
    EXPECT_EQ(console.background(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryOperation, InterruptWhileWriting,
    testing::Values(Operation{"checkInterrupt", [](Console& c) { c.checkInterrupt(); }},
                    Operation{"printText", [](Console& c) { c.printText("DEF"); }},
                    Operation{"endLine", [](Console& c) { c.endLine(); }},
                    Operation{"tabTo", [](Console& c) { c.tabTo(50); }},
                    Operation{"clearScreen", [](Console& c) { c.clearScreen(); }},
                    Operation{"setColors", [](Console& c) { c.setColors(14, 5, 1); }},
                    Operation{"hideKeyLabels", [](Console& c) { c.hideKeyLabels(); }},
                    Operation{"printNumber", [](Console& c) { c.printNumber(3); }},
                    Operation{"printUsing",
                              [](Console& c) { c.printUsing("#.###^^^^", 1234.5f); }}),
    [](const testing::TestParamInfo<Operation>& info) { return std::string(info.param.name); });

// The break key typed while the program writes or computes, seen by the key source.
class BreakAfter : public testing_support::ScriptedKeys {
  public:
    explicit BreakAfter(int checks) : checks_(checks) {}
    // Counts down and is true at exactly one call. With 3 the counter goes 2, 1, 0, so the third
    // check sees the break; later calls go below zero and give false again.
    bool breakArrived() override { return --checks_ == 0; }

  private:
    int checks_;
};

TEST(BreakKeyWhileWriting, EndsTheRunAtTheCheckThatSeesIt) {
    // The test relies on one key check per printText: A and B pass the first two, and C meets the
    // third and is never written.
    testing_support::ModelConsole<BreakAfter> run(3);
    const Screen& screen = run.screen;
    const InterruptFlag& interrupt = run.interrupt;
    Console& console = run.console;
    console.printText("A");
    console.printText("B");
    EXPECT_THROW(console.printText("C"), RunEnded);
    // Nothing in this test raises the flag directly. A break reported by the key source must end
    // up in the same flag that the other interrupt tests raise by hand.
    EXPECT_TRUE(interrupt.raised());
    EXPECT_EQ(screen.rowText(1), row("AB*Interruzione*"));
    EXPECT_EQ(screen.rowText(2), row(CLOSING_TEXT));
}

TEST_F(ConsoleOutput, InterruzioneWrapsLikeAnyTextWithNoNewLineBefore) {
    // Six cells remain from column 75 to 80. The 14 characters of the message are split there,
    // "*Inter" and "ruzione*", where printText would move an item of that length whole to row 2.
    at(1, 75);
    interrupt.raise();
    EXPECT_THROW(console.printText("DEF"), RunEnded);
    EXPECT_EQ(screen.rowText(1).substr(74), "*Inter");
    EXPECT_EQ(screen.rowText(2), row("ruzione*"));
    EXPECT_EQ(screen.rowText(3), row(CLOSING_TEXT));
}

// The nine characters are split after the five that fit from column 76, and the remaining "E+04"
// leaves the cursor at column 5. Unlike printNumber, printUsing does not move the number whole.
TEST_F(ConsoleOutput, ScientificNumberWrapsAtColumnEightyWithoutFitRule) {
    at(5, 76);
    console.printUsing("#.###^^^^", 1234.5f);
    EXPECT_EQ(screen.rowText(5).substr(75), "0.123");
    EXPECT_EQ(screen.rowText(6), row("E+04"));
    expectCursor(6, 5);
}

// A minus sign takes the place of the leading zero, so both numbers are nine characters wide:
// "-.123E+04" and "0.500E+00" follow "B=" directly.
TEST_F(ConsoleOutput, ScientificNumberHasNoBlanksAround) {
    console.printText("B=");
    console.printUsing("#.###^^^^", -1234.5f);
    console.printUsing("#.###^^^^", 0.5f);
    EXPECT_EQ(screen.rowText(1), row("B=-.123E+040.500E+00"));
}

// The marks after the point set the number of digits: five give 0.12345 and one gives -.1 for the
// same magnitude.
TEST_F(ConsoleOutput, ScientificNumberHasAsManyDigitsAsThePictureAsks) {
    console.printUsing("#.#####^^^^", 1234.5f);
    console.printUsing("#.#^^^^", -1234.5f);
    EXPECT_EQ(screen.rowText(1), row("0.12345E+04-.1E+04"));
}

// A picture without the four carets is refused before any of the number is written, so row 1 still
// holds just "abc".
TEST_F(ConsoleOutput, PictureOfNoExponentialFormIsAnIllegalCall) {
    console.printText("abc");
    EXPECT_THROW(console.printUsing("##.##", 1.5f), RunEnded);
    EXPECT_EQ(screen.rowText(1), row("abc"));
    EXPECT_EQ(screen.rowText(2), row("Chiamata di funzione non lecita in printUsing"));
    EXPECT_EQ(screen.rowText(4), row(CLOSING_TEXT));
}

}  // namespace
}  // namespace console
