/*
 * Turns the TOML text of a circuit file into a CircuitFile, or into one FileError that tells what
 * is wrong and where. The work is done by a Reader made for a single call: its methods walk the
 * parsed tables, check the values, and note faults in two shared lists instead of stopping the
 * whole reading. Materials are read before columns, because columns look their material up among
 * those already accepted. When the walk is over, one fault is picked from the lists, and the file
 * is handed out if both are empty. A small function then turns the accepted columns into the
 * solver's circuit.
 */
#include "batch/circuit_file.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "batch/non_ascii_outside_comments.h"
#include "batch/number_text.h"
#include "batch/single_precision.h"
#include "core/circuit.h"

namespace batch {

namespace {

// Places count from 1. The TOML library gives 0 for a position it does not know, which is lifted
// to 1 so that the place can still be shown and still be looked up by writtenAt.
SourcePlace placeOf(const toml::source_region& region) {
    return {static_cast<int>(std::max<toml::source_index>(region.begin.line, 1)),
            static_cast<int>(std::max<toml::source_index>(region.begin.column, 1))};
}

// Worded to end a message such as "L must be a number, not a text". Integers and floating-point
// numbers share the default branch.
std::string kindOf(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::string:
            return "a text";
        case toml::node_type::boolean:
            return "a truth value";
        case toml::node_type::table:
            return "a table";
        case toml::node_type::array:
            return "an array";
        case toml::node_type::date:
        case toml::node_type::time:
        case toml::node_type::date_time:
            return "a date or time";
        default:
            return "a number";
    }
}

// A message on one line of plain characters: the keys and texts it quotes from the file,
// and the TOML reader's own words, may hold line feeds and other control characters.
std::string printable(std::string_view message) {
    std::string text;
    for (char c : message) {
        // A plain char may be signed, and a byte such as 0xC3 would then be negative and pass for
        // a control character below 0x20. As unsigned it goes through unchanged, so UTF-8 text
        // stays whole.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            text += "\\n";
        } else if (c == '\t') {
            text += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            // Two hexadecimal digits, the high half first: the escape character 0x1B gives 1 and
            // 11, written \x1b.
            constexpr char DIGITS[] = "0123456789abcdef";
            text += std::string("\\x") + DIGITS[byte >> 4] + DIGITS[byte & 0xF];
        } else {
            text += c;
        }
    }
    return text;
}

// A number that may have been written beyond the double's range: the reader takes one
// too large for an error of its own, and one too small as 0 or a few of its digits. Only
// these are looked up in the text, which takes a walk through it.
bool belowNormal(double value) {
    // The limit is the smallest normal double, about 2.2e-308. Zero and the subnormal numbers of
    // either sign are below it; a NaN or an infinity is not, since the comparison is false for
    // them.
    return std::fabs(value) < std::numeric_limits<double>::min();
}

// Reads one text once: the fault lists are filled during read() and are not cleared, so a second
// text needs a Reader of its own.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    // A character outside ASCII or a text that is not TOML ends the reading at once, as there are
    // no tables to go through yet. Faults found later are gathered first and chosen from at the
    // end.
    FileReading read() {
        if (const auto place = nonAsciiOutsideComments(text_))
            return FileError{*place,
                             "a character outside ASCII, which a circuit file holds only in "
                             "comments"};
        // Declared outside the try block because the column and material pointers below point into
        // it and are used until both have been read.
        toml::table root;
        try {
            root = toml::parse(text_);
        } catch (const toml::parse_error& error) {
            return FileError{placeOf(error.source()),
                             "not a TOML file: " + printable(error.description())};
        }
        CircuitFile file;
        const toml::node* columns = nullptr;
        SourcePlace columnsPlace;
        const toml::node* materials = nullptr;
        SourcePlace materialsPlace;
        // The library keeps a table sorted by key, not in the order of the file, so "column" comes
        // up before "material" wherever they stand. The loop therefore only notes the two nodes,
        // and they are read after it. A file without FMMA raises no fault here.
        for (auto&& [key, value] : root) {
            if (key.str() == "FMMA") {
                file.FMMA = readNumber(value, "FMMA");
            } else if (key.str() == "column") {
                columns = &value;
                columnsPlace = placeOf(key.source());
            } else if (key.str() == "material") {
                materials = &value;
                materialsPlace = placeOf(key.source());
            } else {
                fault(placeOf(key.source()), "unknown key '" + std::string(key.str()) +
                                                 "' (a circuit file has FMMA, [[column]] and "
                                                 "[[material]] tables)");
            }
        }
        // The file's materials first: a column may use one defined after it.
        if (materials != nullptr) readMaterials(*materials, materialsPlace, file);
        if (columns != nullptr) readColumns(*columns, columnsPlace, file);
        // A key missing is often one misspelt: the key's own fault is told first.
        for (const std::vector<FileError>* faults : {&errors_, &missing_}) {
            if (faults->empty()) continue;
            return *std::min_element(
                faults->begin(), faults->end(),
                [](const FileError& a, const FileError& b) { return a.place < b.place; });
        }
        // Reached with both lists empty, so no column was dropped for a fault: the file has no
        // column key or an empty list.
        if (file.columns.empty()) {
            return FileError{{1, 1}, "no column: a circuit has one to ten [[column]] tables"};
        }
        return file;
    }

  private:
    // Both lists take their messages through printable, so callers may quote keys and names from
    // the file as they are.
    void fault(SourcePlace place, const std::string& message) {
        errors_.push_back({place, printable(message)});
    }
    void missing(SourcePlace place, const std::string& message) {
        missing_.push_back({place, printable(message)});
    }

    void readColumns(const toml::node& node, SourcePlace place, CircuitFile& file) {
        const toml::array* array = node.as_array();
        // Has to come before the next test, which the library answers with false for an empty
        // array. An empty list then ends as "no column" in read() instead of as a list of the
        // wrong kind.
        if (array != nullptr && array->empty()) return;
        if (array == nullptr || !array->is_array_of_tables()) {
            fault(place, "column must be a list of tables, each one [[column]]");
            return;
        }
        int number = 0;
        for (const toml::node& element : *array) {
            ++number;
            // The first column over the limit ends the loop, so that one fault stands for however
            // many follow. The columns before it have been read by then, and a fault in one of
            // them, being earlier in the file, is told instead.
            if (number > core::MAX_COLUMNS) {
                fault(placeOf(element.source()),
                      "column " + std::to_string(number) + ": a circuit has at most " +
                          std::to_string(core::MAX_COLUMNS) + " columns");
                return;
            }
            // The number counts tables as they stand in the file, dropped ones included, so
            // "column 3" is the third one even when the second had a fault. The table pointer
            // cannot be null, as the array was found to hold tables alone.
            if (auto column = readColumn(*element.as_table(), number, file))
                file.columns.push_back(std::move(*column));
        }
    }

    void readMaterials(const toml::node& node, SourcePlace place, CircuitFile& file) {
        const toml::array* array = node.as_array();
        if (array == nullptr || !array->is_array_of_tables()) {
            fault(place, "material must be a list of tables, each one [[material]]");
            return;
        }
        int number = 0;
        for (const toml::node& element : *array) {
            ++number;
            // Added one by one, since readMaterialName compares each new name with those accepted
            // so far.
            if (auto material = readFileMaterial(*element.as_table(), number, file))
                file.materials.push_back(std::move(*material));
        }
    }

    // A material of the file: a name of its own and at least two points, B and H each
    // rising strictly, positive and finite; its range is the span of its B points.
    std::optional<FileMaterial> readFileMaterial(const toml::table& table, int number,
                                                 const CircuitFile& file) {
        FileMaterial material;
        material.place = placeOf(table.source());
        const std::string which = "material " + std::to_string(number);
        std::optional<std::string> name;
        std::optional<std::vector<double>> B;
        std::optional<std::vector<double>> H;
        const toml::node* hNode = nullptr;
        for (auto&& [key, value] : table) {
            if (key.str() == "name") {
                name = readMaterialName(value, file);
            } else if (key.str() == "B") {
                B = readPoints(value, "B");
            } else if (key.str() == "H") {
                H = readPoints(value, "H");
                hNode = &value;
            } else {
                fault(placeOf(key.source()), "unknown key '" + std::string(key.str()) +
                                                 "' (a material has name, B and H)");
            }
        }
        // Asks for the key, not for the value read: a key that is there with a bad value has its
        // own fault already and is not called missing as well.
        if (!table.contains("name")) missing(material.place, which + " has no name");
        if (!table.contains("B")) missing(material.place, which + " has no B points");
        if (!table.contains("H")) missing(material.place, which + " has no H points");
        // H holds a value only if its key was met, so hNode is set here. Dropping H makes the next
        // test refuse the material: 3 points of B with 2 of H give a fault at H and no curve.
        if (name && B && H && B->size() != H->size()) {
            fault(placeOf(hNode->source()), "H has " + std::to_string(H->size()) +
                                                " points and B " + std::to_string(B->size()) +
                                                ": each B needs its H");
            H.reset();
        }
        if (!name || !B || !H) {
            // Its columns say nothing more: the material's own fault is the one to tell.
            if (name) faultyMaterials_.push_back(*name);
            return std::nullopt;
        }
        material.material.name = *name;
        material.material.B = std::move(*B);
        material.material.H = std::move(*H);
        // The first and last points are the least and the greatest because readPoints lets through
        // only strictly rising lists of two or more: 0.2, 0.8, 1.4 gives a range of 0.2 to 1.4.
        material.material.minInduction = material.material.B.front();
        material.material.maxInduction = material.material.B.back();
        return material;
    }

    std::optional<std::string> readMaterialName(const toml::node& node, const CircuitFile& file) {
        const SourcePlace place = placeOf(node.source());
        const auto* text = node.as_string();
        if (text == nullptr) {
            fault(place, "name must be a text, not " + kindOf(node));
            return std::nullopt;
        }
        const std::string& name = text->get();
        // True for an empty name too, which is what lets the test of the first and last character
        // below call front() and back().
        if (name.find_first_not_of(' ') == std::string::npos) {
            fault(place, "a material's name must not be blank");
            return std::nullopt;
        }
        // A name is shown in tables, CSV and pictures, where a control character breaks the
        // row (or the XML, which has no way to hold one) and a blank at an end makes
        // "GHISA " look like the catalogue's own.
        if (std::any_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
            fault(place, "material \"" + name + "\": a name holds no control character");
            return std::nullopt;
        }
        if (name.front() == ' ' || name.back() == ' ') {
            fault(place, "material \"" + name + "\": a name neither begins nor ends with a blank");
            return std::nullopt;
        }
        // readMaterial searches the catalogue first, so a material of the file with the same name
        // could not be reached by any column. The comparison is exact, upper and lower case being
        // different.
        for (const magnetics::CurveMaterial& material : magnetics::catalogueCurveMaterials()) {
            if (material.name != name) continue;
            fault(place, "\"" + name + "\" is a material of the catalogue: a material of the " +
                             "file needs a name of its own");
            return std::nullopt;
        }
        // A column takes the first material that matches its name, so a second of that name would
        // go unused without a word.
        for (const FileMaterial& material : file.materials) {
            if (material.material.name != name) continue;
            fault(place, "material \"" + name + "\" is defined twice (first on line " +
                             std::to_string(material.place.line) + ")");
            return std::nullopt;
        }
        return name;
    }

    // At least two positive finite numbers, each above the one before.
    std::optional<std::vector<double>> readPoints(const toml::node& node, const std::string& key) {
        const SourcePlace place = placeOf(node.source());
        const toml::array* array = node.as_array();
        if (array == nullptr) {
            fault(place, key + " must be a list of numbers, not " + kindOf(node));
            return std::nullopt;
        }
        std::vector<double> points;
        for (const toml::node& element : *array) {
            // Counted from 1 as the messages show it. The first bad element ends the reading, so
            // the points held are exactly the elements before this one: with two held, the next is
            // B[3].
            const std::string which = key + "[" + std::to_string(points.size() + 1) + "]";
            const SourcePlace at = placeOf(element.source());
            double value = 0;
            // TOML keeps 1 and 1.0 apart as two types, and both are welcome. An integer beyond
            // 2^53 may be rounded on its way to a double.
            if (const auto* integer = element.as_integer()) {
                value = static_cast<double>(integer->get());
            } else if (const auto* floating = element.as_floating_point()) {
                value = floating->get();
            } else {
                fault(at, which + " must be a number, not " + kindOf(element));
                return std::nullopt;
            }
            // Comes before the test for a positive number: 1e-400 may be read as 0, and the
            // message would then speak of a 0 that the file does not hold.
            if (belowNormal(value) && beyondDoubleRange(writtenAt(at))) {
                fault(at, which + " " + std::string(writtenAt(at)) +
                              " is beyond the range of a double, " + std::string(DOUBLE_RANGE));
                return std::nullopt;
            }
            // Written as a negation so that a NaN, which TOML can spell, is refused as well; the
            // second test is for an infinity.
            if (!(value > 0) || !std::isfinite(value)) {
                fault(at, which + " must be a positive finite number, not " + shortestText(value));
                return std::nullopt;
            }
            // Equal neighbours are refused too: 0.5 followed by 0.5 reports that B[2] = 0.5 is not
            // above B[1] = 0.5. The size of the list is also the number of its last point.
            if (!points.empty() && !(value > points.back())) {
                fault(at, which + " = " + shortestText(value) + " is not above " + key + "[" +
                              std::to_string(points.size()) + "] = " + shortestText(points.back()) +
                              ": the points must rise strictly");
                return std::nullopt;
            }
            points.push_back(value);
        }
        if (points.size() < 2) {
            fault(place, key + " has " + std::to_string(points.size()) +
                             (points.size() == 1 ? " point" : " points") +
                             ": a curve needs at least two");
            return std::nullopt;
        }
        return points;
    }

    // Goes through all the keys even after a fault, so that read() can choose the earliest.
    // Nothing is returned unless material, L and S were all accepted, and whatever refused one of
    // them has left its fault in a list.
    std::optional<FileColumn> readColumn(const toml::table& table, int number,
                                         const CircuitFile& file) {
        FileColumn column;
        column.place = placeOf(table.source());
        const std::string name = "column " + std::to_string(number);
        // The material goes straight into the column, which cannot show by itself whether one was
        // found; this flag does.
        bool hasMaterial = false;
        std::optional<FileNumber> L;
        std::optional<FileNumber> S;
        for (auto&& [key, value] : table) {
            if (key.str() == "material") {
                if (auto material = readMaterial(value, file)) {
                    column.material = std::move(*material);
                    hasMaterial = true;
                }
            } else if (key.str() == "L") {
                L = readNumber(value, "L");
            } else if (key.str() == "S") {
                S = readNumber(value, "S");
            } else {
                fault(placeOf(key.source()), "unknown key '" + std::string(key.str()) +
                                                 "' (a column has material, L and S)");
            }
        }
        if (!table.contains("material")) missing(column.place, name + " has no material");
        if (!table.contains("L")) missing(column.place, name + " has no length L");
        if (!table.contains("S")) missing(column.place, name + " has no section S");
        if (!hasMaterial || !L || !S) return std::nullopt;
        column.L = *L;
        column.S = *S;
        return column;
    }

    // Gives a copy of the material, so the column does not depend on the lists it was found in.
    // Needs file.materials and faultyMaterials_ complete, hence the order in read().
    std::optional<magnetics::CurveMaterial> readMaterial(const toml::node& node,
                                                         const CircuitFile& file) {
        const std::vector<magnetics::CurveMaterial>& materials =
            magnetics::catalogueCurveMaterials();
        const SourcePlace place = placeOf(node.source());
        if (const auto* code = node.as_integer()) {
            // A number is looked up in the catalogue alone; a material of the file is reached by
            // its name.
            for (const magnetics::CurveMaterial& material : materials)
                if (material.menuCode == code->get()) return material;
            fault(place, "material " + std::to_string(code->get()) +
                             " is no number of the material menu (1 to 7)");
            return std::nullopt;
        }
        if (const auto* name = node.as_string()) {
            for (const magnetics::CurveMaterial& material : materials)
                if (material.name == name->get()) return material;
            for (const FileMaterial& material : file.materials)
                if (material.material.name == name->get()) return material.material;
            // Silent because the material's own fault is already noted. That fault may be in the
            // list of missing things, which read() looks at last: a material without H would be
            // hidden behind an "unknown material" reported here.
            if (std::find(faultyMaterials_.begin(), faultyMaterials_.end(), name->get()) !=
                faultyMaterials_.end())
                return std::nullopt;
            fault(place, "unknown material \"" + name->get() +
                             "\" (a material is named as the catalogue spells it, upper "
                             "case, or as a [[material]] of the file names it, or by its menu "
                             "number)");
            return std::nullopt;
        }
        fault(place, "material must be a menu number (1 to 7) or a name, not " + kindOf(node));
        return std::nullopt;
    }

    // A positive, finite number.
    std::optional<FileNumber> readNumber(const toml::node& node, std::string_view name) {
        FileNumber number;
        number.place = placeOf(node.source());
        if (const auto* integer = node.as_integer()) {
            number.value = static_cast<double>(integer->get());
        } else if (const auto* floating = node.as_floating_point()) {
            number.value = floating->get();
        } else {
            fault(number.place, std::string(name) + " must be a number, not " + kindOf(node));
            return std::nullopt;
        }
        // The same order as in readPoints: a number too small for a double is told as such, with
        // its written form, before it can be refused as 0.
        if (belowNormal(number.value) && beyondDoubleRange(writtenAt(number.place))) {
            fault(number.place, std::string(name) + " " + std::string(writtenAt(number.place)) +
                                    " is beyond the range of a double, " +
                                    std::string(DOUBLE_RANGE));
            return std::nullopt;
        }
        if (!(number.value > 0) || !std::isfinite(number.value)) {
            fault(number.place, std::string(name) + " must be a positive finite number, not " +
                                    shortestText(number.value));
            return std::nullopt;
        }
        // Taken from the written characters and not from the double, since rounding to double and
        // then again to single can end on a neighbour of the single nearest to the text.
        number.single = singlePrecisionOf(writtenAt(number.place));
        // An integer whose text gives no single is converted from its value. A floating-point
        // number in that case keeps single empty.
        if (!number.single && node.is_integer())
            number.single = static_cast<core::Real>(number.value);  // 0x, 0o, 0b forms
        return number;
    }

    // The characters of a number from its place on: the text the dialogue would be
    // typed.
    std::string_view writtenAt(SourcePlace place) const {
        std::size_t at = 0;
        for (int line = 1; line < place.line && at < text_.size(); ++at)
            if (text_[at] == '\n') ++line;
        // Columns count characters: skip the continuation bytes of UTF-8.
        for (int column = 1; at < text_.size(); ++at) {
            // Stops on the first byte of the wanted character: column 8 of "FMMA = 500" is index
            // 7, the digit 5.
            if ((static_cast<unsigned char>(text_[at]) & 0xC0) == 0x80) continue;
            if (column++ == place.column) break;
        }
        // The number runs on over letters, digits and the signs a TOML number may hold, which
        // takes in exponents and forms such as 0x1F. A blank, comma, bracket, # or line feed ends
        // it: "1.5e-3, 2" gives "1.5e-3". A place past the end of the text gives an empty view.
        std::size_t end = at;
        while (end < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[end])) ||
                std::string_view("_.+-").find(text_[end]) != std::string_view::npos))
            ++end;
        return text_.substr(at, end - at);
    }

    // A view, not a copy: the caller's text has to outlive the Reader, and the views writtenAt
    // returns point into it.
    std::string_view text_;
    std::vector<FileError> errors_;             // what the file has wrong
    std::vector<FileError> missing_;            // what it lacks
    std::vector<std::string> faultyMaterials_;  // the names of the file's materials in fault
};

}  // namespace

FileReading readCircuitFile(std::string_view text) {
    return Reader(text).read();
}

// Keeps the columns in the order of the file and takes the double values, not the single ones.
// FMMA stays behind in the CircuitFile, and so does a material that no column uses.
magnetics::SeriesCircuit seriesCircuitOf(const CircuitFile& file) {
    magnetics::SeriesCircuit circuit;
    for (const FileColumn& column : file.columns)
        circuit.push_back({column.material, column.L.value, column.S.value});
    return circuit;
}

}  // namespace batch
