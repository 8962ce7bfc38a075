// No byte that reaches the screen, typed, pasted or held in a cell, goes out to the
// terminal as a control character: the bytes sent are the renderer's own sequences for
// placing the cursor, erasing and colouring, and UTF-8 text of printable glyphs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/line_editor.h"
#include "drawing/terminal_renderer.h"
#include "testing/model_console.h"
#include "testing/screen_text.h"
#include "testing/scripted_keys.h"
#include "testing/utf8.h"
#include "tty/cp437.h"
#include "tty/raw_terminal_key_source.h"

namespace terminal {
namespace {

// Reads the bytes as the terminal would and describes the first one that is not a
// sequence the renderer sends nor a printable character; empty when there is none.
//   ESC '[' ['?'] digits and ';' final     final one of H A B C D J K m r h l
//   CR, LF, BS                             cursor moves
//   UTF-8 of a code point from U+0020 on, other than DEL and the C1 controls U+0080-U+009F
std::string firstStrayByte(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const std::string where = " at byte " + std::to_string(i);
        if (byte == 0x1B) {
            std::size_t j = i + 1;
            if (j >= bytes.size() || bytes[j] != '[') return "ESC without '['" + where;
            ++j;
            if (j < bytes.size() && bytes[j] == '?') ++j;
            while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';'))
                ++j;
            if (j >= bytes.size() || std::string("HABCDJKmrhl").find(bytes[j]) == std::string::npos)
                return "a sequence the renderer never sends" + where;
            i = j + 1;
        } else if (byte == '\r' || byte == '\n' || byte == '\b') {
            ++i;
        } else if (byte < 0x20 || byte == 0x7F) {
            return "control byte " + std::to_string(byte) + where;
        } else if (byte < 0x80) {
            ++i;
        } else {
            const auto character =
                testing_support::firstUtf8Character(std::string_view(bytes).substr(i));
            if (!character) return "broken UTF-8" + where;
            if (character->codePoint < 0xA0) return "C1 control" + where;
            i += character->length;
        }
    }
    return {};
}

// A display that renders every frame for an 80x25 terminal and keeps all the bytes.
class RenderingDisplay : public console::Display {
  public:
    void present(const console::Screen& screen) override { renderer.render(screen, sent); }
    void beep() override { ++beeps; }

    TerminalRenderer renderer{console::Screen::ROWS, console::Screen::COLUMNS};
    std::string sent;
    int beeps = 0;
};

using testing_support::trimmed;
using testing_support::trimmedRow;

// A console on the screen model whose frames are all rendered for an 80x25 terminal.
template <class Keys>
using RenderedConsole = testing_support::ModelConsole<Keys, RenderingDisplay>;

// The read end of a pipe that holds `typed`, written in one go as a paste arrives.
int pastedBytes(const std::string& typed) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return -1;
    const bool written =
        ::write(pipeEnds[1], typed.data(), typed.size()) == static_cast<ssize_t>(typed.size());
    ::close(pipeEnds[1]);
    if (!written) {
        ::close(pipeEnds[0]);
        return -1;
    }
    return pipeEnds[0];
}

TEST(RenderedBytes, ACellOfEveryByteShowsAsAGlyph) {
    for (const int rows : {25, 24}) {
        SCOPED_TRACE(rows);
        console::Screen screen;
        // Rows 1-4 hold the bytes 0x00-0xFF, 64 to a row.
        for (int b = 0; b < 256; ++b)
            screen.setCell(
                b / 64 + 1, b % 64 + 1,
                console::Cell{static_cast<std::uint8_t>(b), console::Attribute{14, 1, b % 2 == 1}});
        screen.moveCursor(5, 1);
        TerminalRenderer renderer(rows, console::Screen::COLUMNS);
        std::string sent;
        renderer.render(screen, sent);

        EXPECT_EQ(firstStrayByte(sent), "");
        // The glyphs of the control codes, and DEL's.
        for (const char* glyph : {"☺", "♥", "◘", "○", "◙", "♪", "←", "▼", "⌂", "Ç", "■"})
            EXPECT_NE(sent.find(glyph), std::string::npos) << glyph;
    }
}

// The control characters that a line keeps (Ctrl+A, D, O, P, Q, S, V-Z) and every byte
// from the blank on but the comma, typed one after the other.
TEST(RenderedBytes, ALineTypedWithEveryCharacterItKeepsIsEchoedInGlyphs) {
    testing_support::ScriptedKeys keys;
    std::string expected;
    for (const int b : {0x01, 0x04, 0x0F, 0x10, 0x11, 0x13, 0x16, 0x17, 0x18, 0x19, 0x1A}) {
        keys.press(console::Key::text(static_cast<std::uint8_t>(b)));
        expected.push_back(static_cast<char>(b));
    }
    for (int b = 0x20; b <= 0xFF; ++b) {
        if (b == ',') continue;  // a second value: the answer would be refused
        keys.press(console::Key::text(static_cast<std::uint8_t>(b)));
        expected.push_back(static_cast<char>(b));
    }
    keys.type("\n");
    RenderedConsole<console::KeySource&> run(keys);
    const RenderingDisplay& display = run.display;

    EXPECT_EQ(run.console.readText("", true), expected);
    EXPECT_EQ(firstStrayByte(display.sent), "");
    for (const std::uint8_t b : {0x01, 0x1A, 0x7F, 0x9B, 0xFF})
        EXPECT_NE(display.sent.find(cp437ToUtf8(b)), std::string::npos) << int(b);
    EXPECT_EQ(display.beeps, 0);
}

// What a user pastes or types on the terminal, as bytes through the terminal's key
// source: an erase-screen sequence is a key the editor has no use for (a beep), and none
// of the bytes shows as anything but a glyph.
struct PastedCase {
    const char* what;
    std::string bytes;
    const char* answer;
    int beeps;
};

void PrintTo(const PastedCase& c, std::ostream* out) {
    *out << c.what;
}

class PastedBytes : public ::testing::TestWithParam<PastedCase> {};

TEST_P(PastedBytes, NeverReachTheTerminalAsControls) {
    const int typed = pastedBytes(GetParam().bytes + "\r");
    ASSERT_GE(typed, 0);
    RenderedConsole<RawTerminalKeySource> run(typed, RawTerminalKeySource::Changes{});
    const console::Screen& screen = run.screen;
    const RenderingDisplay& display = run.display;
    run.console.printText("QUESTION");
    run.console.endLine();
    const std::string answer = run.console.readText("", true);
    ::close(typed);

    EXPECT_EQ(answer, GetParam().answer);
    EXPECT_EQ(display.beeps, GetParam().beeps);
    EXPECT_EQ(firstStrayByte(display.sent), "");
    EXPECT_EQ(display.sent.find("\x1b[2J"), std::string::npos);
    // Nothing was cleared: the question stands above the answer.
    EXPECT_EQ(screen.clearCount(), 0u);
    EXPECT_EQ(trimmedRow(screen, 1), "QUESTION");
    EXPECT_EQ(trimmedRow(screen, 2), trimmed(std::string("? ") + GetParam().answer));
}

std::string everyByteBut(std::initializer_list<int> left) {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        if (std::find(left.begin(), left.end(), b) == left.end())
            bytes.push_back(static_cast<char>(b));
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(RawTerminalKeys, PastedBytes,
                         ::testing::Values(PastedCase{"erase screen", "\x1b[2J", "", 1},
                                           PastedCase{"erase screen after text", "ab\x1b[2Jcd",
                                                      "abcd", 1},
                                           // ESC ] begins no key: Esc, then text
                                           PastedCase{"colour and title sequences",
                                                      "\x1b[31m\x1b]0;x\x07"
                                                      "ok",
                                                      "]0;xok", 2},
                                           PastedCase{"eight-bit CSI",
                                                      "\x9b"
                                                      "2J",
                                                      "2J", 1}),
                         [](const ::testing::TestParamInfo<PastedCase>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.what))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

// Every byte there is, pasted in one go (without Enter, Ctrl+C and the interrupt key,
// which end the line or the run, and the comma, which refuses it): whatever the editor makes of
// them, the terminal receives glyphs only.
TEST(RenderedBytes, EveryBytePastedAtOnceShowsOnlyGlyphs) {
    const int typed = pastedBytes(everyByteBut({0x03, 0x0D, BREAK_BYTE, ','}) + "\r");
    ASSERT_GE(typed, 0);
    RenderedConsole<RawTerminalKeySource> run(typed, RawTerminalKeySource::Changes{});
    const std::string answer = run.console.readText("", true);
    ::close(typed);

    EXPECT_EQ(firstStrayByte(run.display.sent), "");
    EXPECT_EQ(run.screen.clearCount(), 0u);
    EXPECT_LE(answer.size(), console::MAX_INPUT_LENGTH);
}

// A script types ESC as the Esc key: the line is emptied and the rest is plain text.
TEST(RenderedBytes, EscTypedAsAKeyEmptiesTheLineAndTheRestIsText) {
    RenderedConsole<testing_support::ScriptedKeys> run("xy\x1b[2J\n");
    EXPECT_EQ(run.console.readText("", true), "[2J");
    EXPECT_EQ(trimmedRow(run.screen, 1), "? [2J");
    EXPECT_EQ(firstStrayByte(run.display.sent), "");
    EXPECT_EQ(run.screen.clearCount(), 0u);
}

}  // namespace
}  // namespace terminal
