/*
 * Writes a list of materials as text, CSV or JSON, and turns the same list into curves for a
 * chart. materialListing hands the whole list to one of three writers, which send range and table
 * values through numberText, so a value has the same digits in each format. Whether menuCode is
 * set separates a catalogue material from a file's own, and decides both the precision and the
 * label. Air has no table of points, so each writer gives it a short entry and goes on before
 * reaching B and H.
 */
#include "batch/material_listing.h"

#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "batch/sweep_rows.h"
#include "magnetics/magnetization_curves.h"

namespace batch {

namespace {

// A catalogue number as the single-precision value it is; another as the double.
std::string numberText(const magnetics::CurveMaterial& material, double value) {
    char text[64];
    // The cast to float must come before to_chars, which picks the shortest digits for the type it
    // is given. Fixed notation keeps exponents out of the catalogue's numbers.
    if (material.menuCode) {
        const auto end = std::to_chars(text, text + sizeof text, static_cast<float>(value),
                                       std::chars_format::fixed)
                             .ptr;
        return std::string(text, end);
    }
    std::string out;
    appendShortest(out, value);
    return out;
}

// A number for the JSON: the same digits, read as a number.
nlohmann::json jsonNumber(const magnetics::CurveMaterial& material, double value) {
    // Parsing the digits gives a double whose own shortest form is those digits: the float 0.1 is
    // dumped as 0.1, where the widened value would come out as 0.10000000149011612. Text without a
    // point, such as 1000, becomes a JSON integer.
    return nlohmann::json::parse(numberText(material, value));
}

std::string numberOf(const magnetics::CurveMaterial& material) {
    // A file's own material gives an empty string: the CSV keeps it as an empty first field, while
    // textListing puts "file" in its place.
    return material.menuCode ? std::to_string(*material.menuCode) : "";
}

std::string csvField(const std::string& text) {
    // Only a comma, a quote or a line feed calls for quoting. Inner quotes are doubled, so a"b
    // becomes "a""b".
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string padded(const std::string& text, std::size_t width) {
    // Text as wide as the column or wider comes back unchanged; the test also keeps the unsigned
    // subtraction from wrapping round.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

const std::string AIR_RULE = "H = B / MU0, MU0 = ";

std::string mu0Text() {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, magnetics::MU0).ptr;
    return std::string(text, end) + " H/m";
}

std::string textListing(const std::vector<magnetics::CurveMaterial>& materials) {
    std::string out;
    for (const magnetics::CurveMaterial& material : materials) {
        // A blank line goes between blocks; out is still empty at the first one, so the listing
        // doesn't start with one.
        if (!out.empty()) out += '\n';
        const std::string number = material.menuCode ? numberOf(material) : "file";
        if (material.air) {
            out +=
                number + "  " + material.name + ": any induction, " + AIR_RULE + mu0Text() + "\n";
            continue;
        }
        out += number + "  " + material.name + ": admissible induction " +
               numberText(material, material.minInduction) + " to " +
               numberText(material, material.maxInduction) + " T\n";
        out += padded("B (T)", 14) + padded("H (A/m)", 14) + "\n";
        // B and H are parallel tables: the index runs over B, so H must have at least as many
        // points.
        for (std::size_t i = 0; i < material.B.size(); ++i)
            out += padded(numberText(material, material.B[i]), 14) +
                   padded(numberText(material, material.H[i]), 14) + "\n";
    }
    return out;
}

std::string csvListing(const std::vector<magnetics::CurveMaterial>& materials) {
    std::string out = "number,material,B min (T),B max (T),B (T),H (A/m)\n";
    for (const magnetics::CurveMaterial& material : materials) {
        const std::string start = numberOf(material) + "," + csvField(material.name) + ",";
        if (material.air) {
            // start already ends in a comma, so three more make five commas and the six fields of
            // the header, the last four empty.
            out += start + ",,,\n";
            continue;
        }
        const std::string range = numberText(material, material.minInduction) + "," +
                                  numberText(material, material.maxInduction) + ",";
        for (std::size_t i = 0; i < material.B.size(); ++i)
            out += start + range + numberText(material, material.B[i]) + "," +
                   numberText(material, material.H[i]) + "\n";
    }
    return out;
}

std::string jsonListing(const std::vector<magnetics::CurveMaterial>& materials) {
    nlohmann::json all = nlohmann::json::array();
    for (const magnetics::CurveMaterial& material : materials) {
        // A plain nlohmann::json object sorts its keys, so the order of these assignments doesn't
        // show in the output; capitals come first, as in B, H, air, name.
        nlohmann::json entry;
        entry["number"] = material.menuCode ? nlohmann::json(*material.menuCode) : nullptr;
        entry["name"] = material.name;
        if (material.air) {
            entry["air"] = true;
            entry["MU0"] = jsonNumber(material, magnetics::MU0);
            all.push_back(entry);
            continue;
        }
        entry["air"] = false;
        // A braced pair of numbers becomes a two-element array, lowest induction first.
        entry["range"] = {jsonNumber(material, material.minInduction),
                          jsonNumber(material, material.maxInduction)};
        nlohmann::json B = nlohmann::json::array();
        nlohmann::json H = nlohmann::json::array();
        for (std::size_t i = 0; i < material.B.size(); ++i) {
            B.push_back(jsonNumber(material, material.B[i]));
            H.push_back(jsonNumber(material, material.H[i]));
        }
        entry["B"] = B;
        entry["H"] = H;
        all.push_back(entry);
    }
    return all.dump() + "\n";
}

}  // namespace

std::vector<magnetics::CurveMaterial> listedMaterials(
    const std::vector<magnetics::CurveMaterial>& fileMaterials) {
    std::vector<magnetics::CurveMaterial> all = magnetics::catalogueCurveMaterials();
    all.insert(all.end(), fileMaterials.begin(), fileMaterials.end());
    return all;
}

std::string materialListing(const std::vector<magnetics::CurveMaterial>& materials,
                            ListingFormat format) {
    switch (format) {
        case ListingFormat::Csv:
            return csvListing(materials);
        case ListingFormat::Json:
            return jsonListing(materials);
        // Text leaves the switch for the return below it, so a format added without a case of its
        // own would also be listed as text.
        case ListingFormat::Text:
            break;
    }
    return textListing(materials);
}

std::vector<plots::MaterialCurve> materialCurves(
    const std::vector<magnetics::CurveMaterial>& materials) {
    std::vector<plots::MaterialCurve> curves;
    int own = 0;
    for (const magnetics::CurveMaterial& material : materials) {
        plots::MaterialCurve curve;
        if (material.menuCode) {
            curve.tag = std::to_string(*material.menuCode);
        } else {
            // own counts only the materials without a menu number: the first is a, the 26th z, and
            // the 27th, with own at 26, is m27.
            curve.tag = own < 26 ? std::string(1, static_cast<char>('a' + own))
                                 : std::string("m") + std::to_string(own + 1);
            ++own;
        }
        curve.name = material.name;
        if (material.air) {
            // Air is handed over as a permeability alone, and its B and H stay as MaterialCurve
            // creates them.
            curve.permeability = magnetics::MU0;
        } else {
            curve.B = material.B;
            curve.H = material.H;
        }
        curves.push_back(curve);
    }
    return curves;
}

}  // namespace batch
