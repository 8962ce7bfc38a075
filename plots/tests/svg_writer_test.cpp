/*
 * Pins down the text SvgWriter produces in two ways: one test compares a whole document byte for
 * byte, so a change in indentation, attribute order or root attributes fails it, and another
 * parses the document with tinyxml2 and compares the values read back. A table of doubles with
 * their expected spelling checks svgNumber by itself.
 */
#include "plots/svg_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>

namespace plots {
namespace {

struct NumberCase {
    double value;
    const char* written;
};

// -0.001 rounds to zero at two decimals and must lose its sign too. 789.999 carries into the whole
// part, giving 790, whose own last zero has to stay.
const NumberCase NUMBER_CASES[] = {
    {0, "0"},         {-0.0, "0"},       {-0.001, "0"},      {12, "12"},
    {12.5, "12.5"},   {12.126, "12.13"}, {0.1 + 0.2, "0.3"}, {-3.999, "-4"},
    {789.999, "790"}, {1e6, "1000000"},  {-45.05, "-45.05"},
};

TEST(SvgNumber, WritesAtMostTwoDecimalsWithoutTrailingZerosOrMinusZero) {
    for (const NumberCase& c : NUMBER_CASES) EXPECT_EQ(svgNumber(c.value), c.written) << c.value;
}

TEST(SvgWriter, NestsElementsIndentedAndClosesWhatIsOpenAtTheEnd) {
    SvgWriter svg(100, 50.5);
    svg.open("g", {{"class", "a"}});
    svg.element("line", {{"x1", 1.0}, {"y1", 2.25}});
    svg.open("g");
    svg.element("text", {{"x", 3.0}}, "t");
    // Both g elements are still open here, so their closing tags have to come from finish().
    const std::string document = svg.finish();
    EXPECT_EQ(document,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50.5\" "
              "viewBox=\"0 0 100 50.5\" font-family=\"DejaVu Sans, Verdana, sans-serif\" "
              "font-size=\"13\">\n"
              "  <g class=\"a\">\n"
              "    <line x1=\"1\" y1=\"2.25\"/>\n"
              "    <g>\n"
              "      <text x=\"3\">t</text>\n"
              "    </g>\n"
              "  </g>\n"
              "</svg>\n");
}

TEST(SvgWriter, EscapesTextAndAttributesSoThatAnyNameReadsBack) {
    const std::string awkward = "M<1> & \"B\" 'c' µ0·H";
    SvgWriter svg(10, 10);
    svg.element("text", {{"data-name", awkward}}, awkward);
    const std::string document = svg.finish();
    tinyxml2::XMLDocument parsed;
    // ASSERT, not EXPECT: the lines below follow pointers that a failed parse could leave null.
    ASSERT_EQ(parsed.Parse(document.c_str()), tinyxml2::XML_SUCCESS) << document;
    const tinyxml2::XMLElement* text = parsed.RootElement()->FirstChildElement("text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text->Attribute("data-name")), awkward);
    EXPECT_EQ(std::string(text->GetText()), awkward);
}

}  // namespace
}  // namespace plots
