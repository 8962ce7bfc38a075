// The floor of a sweep's time: the same CSV rows, formatted and written by the same code,
// without solving anything. `record` solves the ten-column sweep once and keeps each
// point's numbers in a file; `format` reads them back and only formats and writes them.
//   sweep_floor record FILE.toml FROM TO POINTS ROWS.bin
//   sweep_floor format FILE.toml ROWS.bin > /dev/null
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "batch/circuit_file.h"
#include "batch/sweep_range.h"
#include "batch/sweep_rows.h"
#include "magnetics/series_solver.h"
#include "tty/write_all.h"

namespace {

std::string fileText(const char* path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

magnetics::SeriesCircuit circuitOf(const char* path) {
    const batch::FileReading reading = batch::readCircuitFile(fileText(path));
    if (!std::holds_alternative<batch::CircuitFile>(reading)) {
        std::fprintf(stderr, "sweep_floor: %s is no circuit file\n", path);
        std::exit(2);
    }
    return batch::seriesCircuitOf(std::get<batch::CircuitFile>(reading));
}

// One point: its value, its status, FMMC, the flux and each column's B and H.
void record(const char* circuitPath, double from, double to, long long points,
            const char* rowsPath) {
    const magnetics::SeriesSolver solver(circuitOf(circuitPath));
    const batch::SweepRange range = std::get<batch::SweepRange>(
        batch::sweepRangeOf(std::to_string(from) + ":" + std::to_string(to), points));
    std::vector<double> numbers;
    for (std::size_t i = 0; i < range.count; ++i) {
        const double value = range.valueAt(i);
        const magnetics::Solution solution = solver.forFmma(value);
        numbers.push_back(value);
        numbers.push_back(static_cast<double>(solution.status));
        numbers.push_back(solution.state.FMMC);
        numbers.push_back(solution.state.flux);
        for (std::size_t c = 0; c < solver.circuit().size(); ++c) {
            const bool solved = solution.status == magnetics::SolutionStatus::Solved;
            numbers.push_back(solved ? solution.state.columns[c].B : 0);
            numbers.push_back(solved ? solution.state.columns[c].H : 0);
        }
    }
    std::ofstream(rowsPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(numbers.data()),
               static_cast<std::streamsize>(numbers.size() * sizeof(double)));
}

// The rows of the recorded points, as the sweep writes them: in pieces of 64 KB.
int format(const char* circuitPath, const char* rowsPath) {
    const magnetics::SeriesCircuit circuit = circuitOf(circuitPath);
    std::ifstream rows(rowsPath, std::ios::binary | std::ios::ate);
    std::vector<double> numbers(static_cast<std::size_t>(rows.tellg()) / sizeof(double));
    rows.seekg(0);
    rows.read(reinterpret_cast<char*>(numbers.data()),
              static_cast<std::streamsize>(numbers.size() * sizeof(double)));
    const std::size_t columns = circuit.size();
    const std::size_t perRow = 4 + 2 * columns;
    std::string out;
    batch::appendSweepHead(out, batch::SweepFormat::Csv, batch::SweepQuantity::Fmma, circuit);
    magnetics::Solution solution;
    solution.state.columns.resize(columns);
    for (std::size_t row = 0; row * perRow + perRow <= numbers.size(); ++row) {
        const double* at = numbers.data() + row * perRow;
        solution.status = static_cast<magnetics::SolutionStatus>(static_cast<int>(at[1]));
        solution.state.FMMC = at[2];
        solution.state.flux = at[3];
        for (std::size_t c = 0; c < columns; ++c)
            solution.state.columns[c] = {at[4 + 2 * c], at[5 + 2 * c]};
        batch::appendSweepRow(out, batch::SweepFormat::Csv, batch::SweepQuantity::Fmma, row, at[0],
                              solution, columns);
        if (out.size() >= 64 * 1024) {
            if (!terminal::writeAllWaitingForRoom(STDOUT_FILENO, out)) return 1;
            out.clear();
        }
    }
    return terminal::writeAllWaitingForRoom(STDOUT_FILENO, out) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "record" && argc == 7) {
        record(argv[2], std::atof(argv[3]), std::atof(argv[4]), std::atoll(argv[5]), argv[6]);
        return 0;
    }
    if (mode == "format" && argc == 4) return format(argv[2], argv[3]);
    std::fprintf(stderr,
                 "usage: sweep_floor record FILE.toml FROM TO POINTS ROWS.bin\n"
                 "       sweep_floor format FILE.toml ROWS.bin\n");
    return 2;
}
