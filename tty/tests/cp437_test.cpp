#include "tty/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "testing/utf8.h"

namespace terminal {
namespace {

struct Glyph {
    int code;
    const char* utf8;
};

TEST(Cp437, CharactersShowAsThePcScreenShowsThem) {
    const Glyph glyphs[] = {
        {0x00, " "},             // shows as a blank
        {0x01, "\xE2\x98\xBA"},  // U+263A white smiling face
        {0x02, "\xE2\x98\xBB"},  // U+263B black smiling face
        {0x03, "\xE2\x99\xA5"},  // U+2665 heart
        {0x07, "\xE2\x80\xA2"},  // U+2022 bullet, not the bell
        {0x0A, "\xE2\x97\x99"},  // U+25D9 inverse white circle, not a line feed
        {0x0D, "\xE2\x99\xAA"},  // U+266A eighth note, not a carriage return
        {0x1B, "\xE2\x86\x90"},  // U+2190 left arrow, not escape
        {0x1F, "\xE2\x96\xBC"},  // U+25BC down triangle
        {0x20, " "},
        {'A', "A"},
        {'~', "~"},
        {0x7F, "\xE2\x8C\x82"},  // U+2302 house
        {0x80, "\xC3\x87"},      // U+00C7 C cedilla
        {0x8A, "\xC3\xA8"},      // U+00E8 e grave
        {0x9E, "\xE2\x82\xA7"},  // U+20A7 peseta
        {0xB3, "\xE2\x94\x82"},  // U+2502 box vertical
        {0xC4, "\xE2\x94\x80"},  // U+2500 box horizontal
        {0xDB, "\xE2\x96\x88"},  // U+2588 full block
        {0xE1, "\xC3\x9F"},      // U+00DF sharp s
        {0xE6, "\xC2\xB5"},      // U+00B5 micro
        {0xF8, "\xC2\xB0"},      // U+00B0 degree
        {0xFE, "\xE2\x96\xA0"},  // U+25A0 black square
        {0xFF, "\xC2\xA0"},      // U+00A0 no-break space
    };
    for (const Glyph& g : glyphs)
        EXPECT_EQ(cp437ToUtf8(static_cast<std::uint8_t>(g.code)), g.utf8) << "code " << g.code;
}

// The code point of a text that is exactly one well-formed UTF-8 character; -1 otherwise.
long decodeOne(std::string_view bytes) {
    const auto character = testing_support::firstUtf8Character(bytes);
    if (!character || character->length != bytes.size()) return -1;
    return static_cast<long>(character->codePoint);
}

TEST(Cp437, EveryCodeIsOnePrintableCharacterAndNoTwoCodesLookAlikeButTheBlanks) {
    std::set<std::string> seen;
    for (int code = 0; code < 256; ++code) {
        const std::string_view glyph = cp437ToUtf8(static_cast<std::uint8_t>(code));
        const long point = decodeOne(glyph);
        ASSERT_GE(point, 0) << "code " << code;
        EXPECT_FALSE(point < 0x20 || (point >= 0x7F && point < 0xA0))
            << "code " << code << " is a control character";
        if (code >= 0x20 && code < 0x7F) {
            EXPECT_EQ(point, code);
        }
        if (code != 0x00) {
            EXPECT_TRUE(seen.insert(std::string(glyph)).second) << "code " << code;
        }
    }
}

// Typed text reads back as the code it was drawn from: ASCII and the upper half, but not
// the pictures of the control codes, nor a character the code page lacks.
TEST(Cp437, TypedTextReadsBackAsItsCode) {
    for (int code = 0x20; code < 256; ++code) {
        if (code == 0x7F) continue;
        EXPECT_EQ(cp437FromUtf8(cp437ToUtf8(static_cast<std::uint8_t>(code))), code)
            << "code " << code;
    }
    for (std::string_view typed : {"", "\u263A", "\u2302", "\u20AC", "ab", "\xc3"})
        EXPECT_EQ(cp437FromUtf8(typed), std::nullopt) << testing::PrintToString(typed);
}

}  // namespace
}  // namespace terminal
