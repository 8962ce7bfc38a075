/*
 * Pins down the exact SVG text that screenSvg returns for small screens filled through setCell.
 * The tests look for literal fragments in that text instead of parsing it, so a change in
 * attribute order or spacing fails here even where the picture would look the same. The expected
 * positions follow from cells of 10 by 20 pixels, with rows and columns counted from 1 and the
 * baseline 15 below a row's top. Colours and characters run as parameterized cases, with one drawn
 * character in each.
 */
#include "tools/screen_svg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace tools {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// How many times `part` is found in `text`.
int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    // The search goes on behind the part just found, so overlapping finds are not counted twice.
    // `part` must not be empty, or the search would stay at one place.
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST(ScreenSvg, IsTheWholeScreenEightyByTwentyFiveCells) {
    const console::Screen screen;
    const std::string svg = screenSvg(screen);
    // 80 columns of 10 pixels and 25 rows of 20.
    EXPECT_THAT(svg, HasSubstr("width=\"800\" height=\"500\" viewBox=\"0 0 800 500\""));
    // A blank screen: each row one black stretch, and no text at all.
    EXPECT_EQ(occurrences(svg, "<rect x=\"0\" y=\""), 25);
    // The last row starts at (25 - 1) * 20 = 480.
    EXPECT_THAT(svg, HasSubstr("<rect x=\"0\" y=\"480\" width=\"800\" height=\"20\" "
                               "fill=\"#000000\"/>"));
    EXPECT_THAT(svg, Not(HasSubstr("<text")));
    // The closing tag and its line feed are 7 characters, so nothing may follow them.
    EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
}

TEST(ScreenSvg, PlacesEachCharacterInItsOwnCell) {
    console::Screen screen;
    screen.setCell(1, 1, {'A', {}});
    screen.setCell(1, 2, {'B', {}});
    screen.setCell(1, 4, {'C', {}});  // after a blank
    screen.setCell(25, 80, {'Z', {}});
    const std::string svg = screenSvg(screen);
    // A and B touch and share a foreground, so they are one text with a position for each.
    EXPECT_THAT(svg, HasSubstr("<text x=\"0 10\" y=\"15\" fill=\"#AAAAAA\">AB</text>"));
    // The blank in column 3 ends that text, and C starts its own at (4 - 1) * 10 = 30.
    EXPECT_THAT(svg, HasSubstr("<text x=\"30\" y=\"15\" fill=\"#AAAAAA\">C</text>"));
    // The far corner: x is (80 - 1) * 10 = 790 and the baseline 480 + 15 = 495.
    EXPECT_THAT(svg, HasSubstr("<text x=\"790\" y=\"495\" fill=\"#AAAAAA\">Z</text>"));
}

struct ColourCase {
    console::Attribute attribute;
    const char* foreground;
    const char* background;
};

// The PC's numbering, not the ANSI one: 1 is blue and 4 red; 6 is brown, not dark
// yellow; 8-15 are the bright forms.
const ColourCase COLOUR_CASES[] = {
    {{7, 0, false}, "#AAAAAA", "#000000"},  {{7, 4, false}, "#AAAAAA", "#AA0000"},
    {{14, 5, false}, "#FFFF55", "#AA00AA"}, {{1, 6, false}, "#0000AA", "#AA5500"},
    {{8, 3, false}, "#555555", "#00AAAA"},  {{12, 1, false}, "#FF5555", "#0000AA"},
    {{15, 7, false}, "#FFFFFF", "#AAAAAA"}, {{0, 2, false}, "#000000", "#00AA00"},
    {{2, 0, true}, "#00AA00", "#000000"},  // a blinking cell is drawn steady
};

class ScreenSvgColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ScreenSvgColours, DrawsACellInItsForegroundOnItsBackground) {
    const ColourCase& c = GetParam();
    console::Screen screen;
    // Neighbours in another background, so that the cell's stretch is the cell alone.
    const console::Attribute other{7, static_cast<std::uint8_t>((c.attribute.background + 1) % 8),
                                   false};
    // The neighbours' colour wraps within the 8 backgrounds: beside background 7 they get 0.
    screen.setCell(3, 10, {' ', other});
    screen.setCell(3, 11, {'x', c.attribute});
    screen.setCell(3, 12, {' ', other});
    const std::string svg = screenSvg(screen);
    // Column 11 starts at (11 - 1) * 10 = 100 and row 3 at (3 - 1) * 20 = 40, which puts the
    // baseline at 55.
    EXPECT_THAT(svg, HasSubstr("<rect x=\"100\" y=\"40\" width=\"10\" height=\"20\" fill=\"" +
                               std::string(c.background) + "\"/>"));
    EXPECT_THAT(svg, HasSubstr("<text x=\"100\" y=\"55\" fill=\"" + std::string(c.foreground) +
                               "\">x</text>"));
}

INSTANTIATE_TEST_SUITE_P(Palette, ScreenSvgColours, ::testing::ValuesIn(COLOUR_CASES));

TEST(ScreenSvg, SplitsTheRowWhereTheColoursChange) {
    console::Screen screen;
    const console::Attribute greyOnRed{7, 4, false};
    const console::Attribute yellowOnRed{14, 4, false};
    // Column 80 keeps the blank screen's black, so the row has a second background stretch.
    for (int column = 1; column <= 79; ++column) screen.setCell(2, column, {' ', greyOnRed});
    screen.setCell(2, 1, {'a', greyOnRed});
    screen.setCell(2, 2, {'b', yellowOnRed});
    const std::string svg = screenSvg(screen);
    // The change of foreground between columns 1 and 2 must not split the red stretch: it covers
    // all 79 columns.
    EXPECT_THAT(svg, HasSubstr("<rect x=\"0\" y=\"20\" width=\"790\" height=\"20\" "
                               "fill=\"#AA0000\"/>\n<rect x=\"790\" y=\"20\" width=\"10\" "
                               "height=\"20\" fill=\"#000000\"/>"));
    EXPECT_THAT(svg, HasSubstr("<text x=\"0\" y=\"35\" fill=\"#AAAAAA\">a</text>\n"
                               "<text x=\"10\" y=\"35\" fill=\"#FFFF55\">b</text>"));
}

// `drawn` holds the bytes expected between the tags: UTF-8, or an entity where XML needs one.
struct CharacterCase {
    std::uint8_t character;
    const char* drawn;
};

const CharacterCase CHARACTER_CASES[] = {
    {'<', "&lt;"},          {'>', "&gt;"}, {'&', "&amp;"}, {'"', "\""}, {0x8A, "\xC3\xA8"},  // è
    {0x01, "\xE2\x98\xBA"},  // the smiling face the PC shows for code 1
    {0xB3, "\xE2\x94\x82"},  // a box's vertical line
    {0xFD, "\xC2\xB2"},      // the superscript two of m²
};

class ScreenSvgCharacters : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(ScreenSvgCharacters, WritesTheCharacterAsXmlText) {
    console::Screen screen;
    screen.setCell(1, 1, {GetParam().character, {}});
    EXPECT_THAT(screenSvg(screen),
                HasSubstr("fill=\"#AAAAAA\">" + std::string(GetParam().drawn) + "</text>"));
}

INSTANTIATE_TEST_SUITE_P(CodePage437, ScreenSvgCharacters, ::testing::ValuesIn(CHARACTER_CASES));

TEST(ScreenSvg, DrawsNoTextForTheCodesThatShowAsBlanks) {
    console::Screen screen;
    // A foreground that differs from the background, so a character drawn by mistake would be
    // visible.
    const console::Attribute yellow{14, 0, false};
    screen.setCell(1, 1, {0x00, yellow});
    screen.setCell(1, 2, {0xFF, yellow});
    screen.setCell(1, 3, {' ', yellow});
    EXPECT_THAT(screenSvg(screen), Not(HasSubstr("<text")));
}

}  // namespace
}  // namespace tools
