/*
 * Builds the SVG text in one string while a stack holds the tags still open. The constructor opens
 * the root element, so what is added later lies inside it; the stack's depth gives the
 * indentation, and closing pops the name that the end tag needs. Attribute values and texts pass
 * through the escaper, whereas tags and attribute names are written as given.
 */
#include "plots/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plots {

std::string svgNumber(double value) {
    // Far outside any picture: where a number beyond the chart's axes would land.
    if (!std::isfinite(value)) value = 0;
    value = std::clamp(value, -1e9, 1e9);
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string number = text;
    // Two decimals are always printed, so the erase stops at the point at the latest: 100.00
    // becomes 100. and then 100, while 12.50 becomes 12.5.
    number.erase(number.find_last_not_of('0') + 1);
    if (number.back() == '.') number.pop_back();
    // -0.001 prints as -0.00, which the trimming turns into -0.
    if (number == "-0") number = "0";
    return number;
}

std::string xmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

SvgWriter::SvgWriter(double width, double height) {
    out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                 {"width", width},
                 {"height", height},
                 {"viewBox", "0 0 " + svgNumber(width) + " " + svgNumber(height)},
                 {"font-family", "DejaVu Sans, Verdana, sans-serif"},
                 {"font-size", 13.0}});
}

void SvgWriter::indent() {
    out_.append(2 * open_.size(), ' ');
}

template <typename Attributes>
void SvgWriter::start(std::string_view tag, const Attributes& attributes) {
    indent();
    out_ += '<';
    out_ += tag;
    for (const Attribute& attribute : attributes) {
        out_ += ' ';
        out_ += attribute.name;
        out_ += "=\"";
        out_ += xmlEscaped(attribute.value);
        out_ += '"';
    }
}

void SvgWriter::open(std::string_view tag, std::initializer_list<Attribute> attributes) {
    start(tag, attributes);
    out_ += ">\n";
    open_.emplace_back(tag);
}

void SvgWriter::close() {
    if (open_.empty()) return;
    // The tag leaves the stack before the indentation is written, so the end tag lines up with its
    // start tag.
    const std::string tag = std::move(open_.back());
    open_.pop_back();
    indent();
    out_ += "</" + tag + ">\n";
}

void SvgWriter::element(std::string_view tag, std::initializer_list<Attribute> attributes,
                        std::string_view text) {
    // The explicit vector picks the other overload; passing the list itself would call this one
    // again.
    element(tag, std::vector<Attribute>(attributes), text);
}

void SvgWriter::element(std::string_view tag, const std::vector<Attribute>& attributes,
                        std::string_view text) {
    start(tag, attributes);
    if (text.empty()) {
        out_ += "/>\n";
        return;
    }
    out_ += '>';
    out_ += xmlEscaped(text);
    out_ += "</";
    out_ += tag;
    out_ += ">\n";
}

std::string SvgWriter::finish() {
    while (!open_.empty()) close();
    // The text is moved out, so this is the writer's last call.
    return std::move(out_);
}

}  // namespace plots
