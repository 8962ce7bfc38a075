#include <gtest/gtest.h>

#include <optional>

#include "console/console.h"
#include "testing/model_console.h"

namespace console {
namespace {

struct LabelColourCase {
    int foreground;
    std::optional<int> background;
    Attribute number;  // the key numbers: the colours in force
    Attribute field;   // the empty label fields: those colours reversed
};

// Found by the whole-run fuzzer: Ctrl+T on the opening screen, in yellow, drew label
// fields with background 14, which no PC background has. Reversed, a foreground gives
// its colour of the eight (yellow 14 becomes brown 6); blinking is not reversed.
TEST(KeyLabelRow, FieldsAreTheReverseOfTheColoursInForceInPcColours) {
    const LabelColourCase cases[] = {
        {7, 0, {7, 0, false}, {0, 7, false}},  {14, std::nullopt, {14, 0, false}, {0, 6, false}},
        {7, 12, {7, 4, false}, {4, 7, false}}, {14, 5, {14, 5, false}, {5, 6, false}},
        {18, 0, {2, 0, true}, {0, 2, false}},  {31, 15, {15, 7, true}, {7, 7, false}},
    };
    for (const LabelColourCase& c : cases) {
        SCOPED_TRACE(c.foreground);
        testing_support::QuietConsole run;
        const Screen& screen = run.screen;
        Console& console = run.console;
        run.keys.press(Key::text(0x14));  // Ctrl+T
        run.keys.type("\n");
        console.setColors(c.foreground, c.background);
        console.readText("", true);

        ASSERT_TRUE(console.keyLabelsShown());
        // Slot n takes columns 8(n-1)+1 to 8n: the number, the field, one blank.
        EXPECT_EQ(screen.cell(Screen::KEY_LABEL_ROW, 1), (Cell{'1', c.number}));
        EXPECT_EQ(screen.cell(Screen::KEY_LABEL_ROW, 2), (Cell{' ', c.field}));
        EXPECT_EQ(screen.cell(Screen::KEY_LABEL_ROW, 7), (Cell{' ', c.field}));
        EXPECT_EQ(screen.cell(Screen::KEY_LABEL_ROW, 8), (Cell{' ', c.number}));
        for (int column = 1; column <= Screen::COLUMNS; ++column) {
            const Attribute& a = screen.cell(Screen::KEY_LABEL_ROW, column).attribute;
            EXPECT_LT(a.foreground, 16) << "column " << column;
            EXPECT_LT(a.background, 8) << "column " << column;
        }
    }
}

}  // namespace
}  // namespace console
