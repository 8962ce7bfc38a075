#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/real.h"
#include "magnetics/curve_material.h"
#include "magnetics/series_circuit.h"

namespace batch {

// Where in the file: line and column from 1, columns counted in characters.
struct SourcePlace {
    int line = 1;
    int column = 1;

    friend auto operator<=>(const SourcePlace&, const SourcePlace&) = default;
};

// A number of the file, as a double and as the dialogue would take the same text.
struct FileNumber {
    double value = 0;
    std::optional<core::Real> single;  // none beyond the range of a Real, or 0 there
    SourcePlace place;
};

struct FileColumn {
    magnetics::CurveMaterial material;
    FileNumber L;  // m
    FileNumber S;  // m^2
    SourcePlace place;
};

// A material the file defines, [[material]] with its name and its B and H points.
struct FileMaterial {
    magnetics::CurveMaterial material;
    SourcePlace place;
};

// A circuit as its file describes it: the columns in circuit order, one to ten, each of
// a material with a positive length and section, the applied FMMA if the file gives
// it, and the materials of its own, which its columns use by name as the catalogue's.
struct CircuitFile {
    std::optional<FileNumber> FMMA;
    std::vector<FileColumn> columns;
    std::vector<FileMaterial> materials;
};

struct FileError {
    SourcePlace place;
    std::string message;
};

using FileReading = std::variant<CircuitFile, FileError>;

// Reads a circuit file (TOML). Every fault is an error, never passed over: the first in
// the file's order, with its place.
FileReading readCircuitFile(std::string_view text);

// The circuit as the exact solver takes it.
magnetics::SeriesCircuit seriesCircuitOf(const CircuitFile& file);

}  // namespace batch
