#include "batch/circuit_file.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

#include "batch/non_ascii_outside_comments.h"
#include "batch/number_text.h"
#include "batch/single_precision.h"
#include "core/circuit.h"

namespace batch {

namespace {

SourcePlace placeOf(const toml::source_region& region) {
    return {static_cast<int>(std::max<toml::source_index>(region.begin.line, 1)),
            static_cast<int>(std::max<toml::source_index>(region.begin.column, 1))};
}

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
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            text += "\\n";
        } else if (c == '\t') {
            text += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            constexpr char DIGITS[] = "0123456789abcdef";
            text += std::string("\\x") + DIGITS[byte >> 4] + DIGITS[byte & 0xF];
        } else {
            text += c;
        }
    }
    return text;
}

class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    FileReading read() {
        if (const auto place = nonAsciiOutsideComments(text_))
            return FileError{*place,
                             "a character outside ASCII, which a circuit file holds only in "
                             "comments"};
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
        for (auto&& [key, value] : root) {
            if (key.str() == "FMMA") {
                file.FMMA = readNumber(value, "FMMA");
            } else if (key.str() == "column") {
                columns = &value;
                columnsPlace = placeOf(key.source());
            } else {
                fault(placeOf(key.source()), "unknown key '" + std::string(key.str()) +
                                                 "' (a circuit file has FMMA and [[column]] "
                                                 "tables)");
            }
        }
        // The columns last, once every material they may name is known.
        if (columns != nullptr) readColumns(*columns, columnsPlace, file);
        // A key missing is often one misspelt: the key's own fault is told first.
        for (const std::vector<FileError>* faults : {&errors_, &missing_}) {
            if (faults->empty()) continue;
            return *std::min_element(
                faults->begin(), faults->end(),
                [](const FileError& a, const FileError& b) { return a.place < b.place; });
        }
        if (file.columns.empty()) {
            return FileError{{1, 1}, "no column: a circuit has one to ten [[column]] tables"};
        }
        return file;
    }

  private:
    void fault(SourcePlace place, const std::string& message) {
        errors_.push_back({place, printable(message)});
    }
    void missing(SourcePlace place, const std::string& message) {
        missing_.push_back({place, printable(message)});
    }

    void readColumns(const toml::node& node, SourcePlace place, CircuitFile& file) {
        const toml::array* array = node.as_array();
        if (array != nullptr && array->empty()) return;
        if (array == nullptr || !array->is_array_of_tables()) {
            fault(place, "column must be a list of tables, each one [[column]]");
            return;
        }
        int number = 0;
        for (const toml::node& element : *array) {
            ++number;
            if (number > core::MAX_COLUMNS) {
                fault(placeOf(element.source()),
                      "column " + std::to_string(number) + ": a circuit has at most " +
                          std::to_string(core::MAX_COLUMNS) + " columns");
                return;
            }
            if (auto column = readColumn(*element.as_table(), number))
                file.columns.push_back(std::move(*column));
        }
    }

    std::optional<FileColumn> readColumn(const toml::table& table, int number) {
        FileColumn column;
        column.place = placeOf(table.source());
        const std::string name = "column " + std::to_string(number);
        bool hasMaterial = false;
        std::optional<FileNumber> L;
        std::optional<FileNumber> S;
        for (auto&& [key, value] : table) {
            if (key.str() == "material") {
                if (auto material = readMaterial(value)) {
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

    std::optional<magnetics::CurveMaterial> readMaterial(const toml::node& node) {
        const std::vector<magnetics::CurveMaterial>& materials = materials_;
        const SourcePlace place = placeOf(node.source());
        if (const auto* code = node.as_integer()) {
            for (const magnetics::CurveMaterial& material : materials)
                if (material.menuCode == code->get()) return material;
            fault(place, "material " + std::to_string(code->get()) +
                             " is no number of the material menu (1 to 7)");
            return std::nullopt;
        }
        if (const auto* name = node.as_string()) {
            for (const magnetics::CurveMaterial& material : materials)
                if (material.name == name->get()) return material;
            fault(place, "unknown material \"" + name->get() +
                             "\" (a material is named as the catalogue spells it, upper "
                             "case, or by its menu number)");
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
        if (!(number.value > 0) || !std::isfinite(number.value)) {
            fault(number.place, std::string(name) + " must be a positive finite number, not " +
                                    shortestText(number.value));
            return std::nullopt;
        }
        number.single = singlePrecisionOf(writtenAt(number.place));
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
            if ((static_cast<unsigned char>(text_[at]) & 0xC0) == 0x80) continue;
            if (column++ == place.column) break;
        }
        std::size_t end = at;
        while (end < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[end])) ||
                std::string_view("_.+-").find(text_[end]) != std::string_view::npos))
            ++end;
        return text_.substr(at, end - at);
    }

    std::string_view text_;
    // What a column's material may be: the catalogue's, by number or name.
    std::vector<magnetics::CurveMaterial> materials_ = magnetics::catalogueCurveMaterials();
    std::vector<FileError> errors_;   // what the file has wrong
    std::vector<FileError> missing_;  // what it lacks
};

}  // namespace

FileReading readCircuitFile(std::string_view text) {
    return Reader(text).read();
}

magnetics::SeriesCircuit seriesCircuitOf(const CircuitFile& file) {
    magnetics::SeriesCircuit circuit;
    for (const FileColumn& column : file.columns)
        circuit.push_back({column.material, column.L.value, column.S.value});
    return circuit;
}

}  // namespace batch
