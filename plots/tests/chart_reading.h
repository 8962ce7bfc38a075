#pragma once

#include <tinyxml2.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "testing/temporary_directory.h"

namespace plots {

// Reading a chart back as its reader does: the elements of a class, and an axis' scale
// from its tick labels, the numbers they print at the pixels where they stand.

inline bool hasClass(const tinyxml2::XMLElement& element, const std::string& name) {
    const char* classes = element.Attribute("class");
    if (classes == nullptr) return false;
    std::istringstream words(classes);
    for (std::string word; words >> word;)
        if (word == name) return true;
    return false;
}

inline void collect(const tinyxml2::XMLElement& element, const std::string& name,
                    std::vector<const tinyxml2::XMLElement*>& found) {
    if (hasClass(element, name)) found.push_back(&element);
    for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
        collect(*child, name, found);
}

// Every element of class `name`, in the document's order.
inline std::vector<const tinyxml2::XMLElement*> withClass(const tinyxml2::XMLDocument& document,
                                                          const std::string& name) {
    std::vector<const tinyxml2::XMLElement*> found;
    if (document.RootElement() != nullptr) collect(*document.RootElement(), name, found);
    return found;
}

// The children of `parent` with the tag `tag`.
inline std::vector<const tinyxml2::XMLElement*> children(const tinyxml2::XMLElement& parent,
                                                         const char* tag) {
    std::vector<const tinyxml2::XMLElement*> found;
    for (const tinyxml2::XMLElement* child = parent.FirstChildElement(tag); child != nullptr;
         child = child->NextSiblingElement(tag))
        found.push_back(child);
    return found;
}

inline double number(const tinyxml2::XMLElement& element, const char* attribute) {
    const char* text = element.Attribute(attribute);
    return text == nullptr ? NAN : std::strtod(text, nullptr);
}

// A polyline's points, as (x, y) pairs.
inline std::vector<std::pair<double, double>> polylinePoints(const tinyxml2::XMLElement& line) {
    std::vector<std::pair<double, double>> points;
    std::istringstream text(line.Attribute("points") ? line.Attribute("points") : "");
    for (std::string pair; text >> pair;) {
        const std::size_t comma = pair.find(',');
        points.emplace_back(std::strtod(pair.substr(0, comma).c_str(), nullptr),
                            std::strtod(pair.substr(comma + 1).c_str(), nullptr));
    }
    return points;
}

// The value at a pixel along one axis, as its first and last tick labels give it.
struct ReadScale {
    bool logarithmic = false;
    double firstPixel = 0, firstValue = 0, lastPixel = 0, lastValue = 0;
    std::vector<std::pair<double, double>> ticks;  // (pixel, value) of every label

    double valueAt(double pixel) const {
        const double t = (pixel - firstPixel) / (lastPixel - firstPixel);
        if (!logarithmic) return firstValue + t * (lastValue - firstValue);
        return std::pow(
            10.0, std::log10(firstValue) + t * (std::log10(lastValue) - std::log10(firstValue)));
    }
    double pixelOf(double value) const {
        const double t = logarithmic ? (std::log10(value) - std::log10(firstValue)) /
                                           (std::log10(lastValue) - std::log10(firstValue))
                                     : (value - firstValue) / (lastValue - firstValue);
        return firstPixel + t * (lastPixel - firstPixel);
    }
};

// The factor of the unit's prefix in an axis title such as "flux Φ (mWb)".
inline double prefixFactor(const std::string& title) {
    const std::size_t open = title.rfind('(');
    const std::string unit = open == std::string::npos ? "" : title.substr(open + 1);
    if (unit.rfind("µ", 0) == 0) return 1e-6;
    if (unit.rfind("m", 0) == 0 && unit.rfind("m)", 0) != 0) return 1e-3;
    return 1;
}

// The scale of the axis group of class `axis` ("x-axis" or "y-axis"), the labels'
// coordinate `coordinate` ("x" or "y"); empty ticks when the axis is not there.
inline ReadScale readScale(const tinyxml2::XMLDocument& document, const std::string& axis,
                           const char* coordinate, bool logarithmic = false) {
    ReadScale scale;
    scale.logarithmic = logarithmic;
    const auto groups = withClass(document, axis);
    if (groups.size() != 1) return scale;
    double factor = 1;
    for (const tinyxml2::XMLElement* title : withClass(document, "axis-title"))
        if (title->Parent() == groups[0] && title->GetText() != nullptr)
            factor = prefixFactor(title->GetText());
    for (const tinyxml2::XMLElement* text : children(*groups[0], "text")) {
        if (!hasClass(*text, "tick-label") || text->GetText() == nullptr) continue;
        scale.ticks.emplace_back(number(*text, coordinate),
                                 std::strtod(text->GetText(), nullptr) * factor);
    }
    if (scale.ticks.size() < 2) return scale;
    scale.firstPixel = scale.ticks.front().first;
    scale.firstValue = scale.ticks.front().second;
    scale.lastPixel = scale.ticks.back().first;
    scale.lastValue = scale.ticks.back().second;
    return scale;
}

// True when rsvg-convert reads the picture and writes a PNG of it (left beside the
// test's other files as `name`.png, for a look).
inline bool rsvgConvertReads(const std::string& svg, const std::string& name) {
    testing_support::TemporaryDirectory directory;
    if (!directory.made()) return false;
    const std::string in = directory.pathOf(name + ".svg");
    const std::string out = directory.pathOf(name + ".png");
    std::ofstream(in) << svg;
    const std::string command = "rsvg-convert -o '" + out + "' '" + in + "' 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    std::ifstream png(out, std::ios::binary);
    char magic[8] = {};
    png.read(magic, sizeof magic);
    return png && std::string(magic, 8) == "\x89PNG\r\n\x1a\n";
}

}  // namespace plots
