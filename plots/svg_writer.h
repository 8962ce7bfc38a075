#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace plots {

// A coordinate or a length as the pictures write it: at most two decimals (a hundredth
// of a pixel), no trailing zeros, never "-0", so that the same chart gives the same bytes;
// within a billion pixels either way (0 for what is no number).
std::string svgNumber(double value);

// One attribute of an element, its value escaped when written.
struct Attribute {
    Attribute(std::string_view name, std::string_view value) : name(name), value(value) {}
    Attribute(std::string_view name, const char* value) : name(name), value(value) {}
    Attribute(std::string_view name, double value) : name(name), value(svgNumber(value)) {}
    std::string name;
    std::string value;
};

// A standalone SVG document written element by element, one to a line, each indented by
// its depth; what it escapes is what XML needs (&, <, > and quotes).
class SvgWriter {
  public:
    SvgWriter(double width, double height);

    // An element with children: the ones added until the matching close().
    void open(std::string_view tag, std::initializer_list<Attribute> attributes = {});
    void close();
    // An element without children, with `text` as its content when there is any.
    void element(std::string_view tag, std::initializer_list<Attribute> attributes,
                 std::string_view text = {});
    void element(std::string_view tag, const std::vector<Attribute>& attributes,
                 std::string_view text = {});

    // The document, every element still open closed.
    std::string finish();

  private:
    template <typename Attributes>
    void start(std::string_view tag, const Attributes& attributes);
    void indent();

    std::string out_;
    std::vector<std::string> open_;
};

// `text` with the characters that XML gives a meaning written as references.
std::string xmlEscaped(std::string_view text);

}  // namespace plots
