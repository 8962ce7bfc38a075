/*
 * Turns sweep results into CSV, an aligned text table or JSON, appending to a string the caller
 * owns. A caller appends the head once, then one row per point, then the tail. In JSON the head
 * leaves the object and its "points" array open and the tail closes both, so the pieces parse only
 * when joined in that order. Nothing is remembered between calls, so the format, the swept
 * quantity and the column count must be the same in each. Point values keep every digit in CSV and
 * JSON and are cut to seven significant digits in text.
 */
#include "batch/sweep_rows.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace batch {

namespace {

// The longest positive "%.7g", such as 1.234567e-300, takes 13 characters, so at least one blank
// separates it from the cell before. The widest unit, "ampere-turns", takes 12.
constexpr int TEXT_WIDTH = 14;

void appendRight(std::string& out, std::string_view text) {
    // The test also guards the subtraction: sizes are unsigned, so a text longer than the width
    // would wrap to a huge count of blanks. Such a text is appended whole and shifts the rest of
    // its row.
    if (text.size() < TEXT_WIDTH) out.append(TEXT_WIDTH - text.size(), ' ');
    out += text;
}

void appendReadable(std::string& out, double value) {
    char text[32];
    // "%.7g" needs at most 14 characters and the terminator, so 32 always hold it; the returned
    // count leaves the terminator out.
    const int n = std::snprintf(text, sizeof text, "%.7g", value);
    appendRight(out, std::string_view(text, static_cast<std::size_t>(n)));
}

// Why a point has no solution, in the words of its row.
std::string whyUnsolved(const magnetics::Solution& solution) {
    // There is no default case, so a compiler that warns about unhandled enumerators will point
    // here when a status is added.
    switch (solution.status) {
        case magnetics::SolutionStatus::OutsideFeasibleRange:
            return "no solution: FMMA outside the feasible range";
        case magnetics::SolutionStatus::InductionOutOfRange:
            return "no solution: column " + std::to_string(solution.column) +
                   " outside its induction range";
        case magnetics::SolutionStatus::BeyondDoubleRange:
            return "no solution: beyond the range of a double";
        case magnetics::SolutionStatus::BeyondDoublePrecision:
            return "no solution: beyond the precision of a double";
        case magnetics::SolutionStatus::Solved:
            break;
    }
    return "";
}

// B1, H1, B2…
std::string quantityOfColumn(char quantity, std::size_t column) {
    std::string name(1, quantity);
    name += std::to_string(column);
    return name;
}

const char* quantityName(SweepQuantity quantity) {
    return quantity == SweepQuantity::Fmma ? "FMMA" : "flux";
}

}  // namespace

void appendShortest(std::string& out, double value) {
    char text[400];
    // Without an exponent where a reader expects none (300000, 0.0005), as JSON writes.
    const double magnitude = std::abs(value);
    // The limits decide who picks the notation. Left to itself, to_chars takes the shorter form
    // and would write 300000 as 3e+05. Zero is named apart because it lies below 1e-5; NaN fails
    // every comparison and takes the other branch.
    const bool plain = magnitude == 0 || (magnitude >= 1e-5 && magnitude < 1e16);
    const auto end =
        plain ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr
              : std::to_chars(text, text + sizeof text, value).ptr;
    // to_chars writes no terminator, so the end pointer alone bounds the text.
    out.append(text, end);
}

void appendSweepHead(std::string& out, SweepFormat format, SweepQuantity quantity,
                     const magnetics::SeriesCircuit& circuit) {
    const std::size_t columns = circuit.size();
    if (format == SweepFormat::Csv) {
        out += "FMMA (ampere-turns),flux (Wb)";
        for (std::size_t i = 1; i <= columns; ++i) {
            const std::string n = std::to_string(i);
            out += ",B" + n + " (T),H" + n + " (A/m)";
        }
        out += ",solution\n";
        return;
    }
    if (format == SweepFormat::Text) {
        // Names and units grow side by side, one cell each per step, so that each unit lands under
        // its name.
        std::string names;
        std::string units;
        appendRight(names, "FMMA");
        appendRight(units, "ampere-turns");
        appendRight(names, "flux");
        appendRight(units, "Wb");
        for (std::size_t i = 1; i <= columns; ++i) {
            appendRight(names, quantityOfColumn('B', i));
            appendRight(units, "T");
            appendRight(names, quantityOfColumn('H', i));
            appendRight(units, "A/m");
        }
        out += names + "\n" + units + "\n";
        return;
    }
    nlohmann::json materials = nlohmann::json::array();
    for (const magnetics::SeriesColumn& column : circuit)
        materials.push_back({{"material", column.material.name}, {"L", column.L}, {"S", column.S}});
    // The object is opened by hand rather than built in the library, which lets the points be
    // appended one by one without holding them all as a JSON value.
    out += "{\"sweep\":\"";
    out += quantityName(quantity);
    // dump escapes whatever quotes or backslashes a material's name holds.
    out += "\",\"columns\":" + materials.dump() + ",\"points\":[";
}

void appendSweepRow(std::string& out, SweepFormat format, SweepQuantity quantity, std::size_t index,
                    double value, const magnetics::Solution& solution, std::size_t columns) {
    const bool solved = solution.status == magnetics::SolutionStatus::Solved;
    const magnetics::CircuitState& state = solution.state;
    // The swept quantity is taken from the point itself, not from the solution, so it is shown
    // exactly as asked and also when the point has no solution. The other one exists only in a
    // solved state.
    const double fmma = quantity == SweepQuantity::Fmma ? value : state.FMMC;
    const double flux = quantity == SweepQuantity::Flux ? value : state.flux;
    const bool fmmaKnown = solved || quantity == SweepQuantity::Fmma;
    const bool fluxKnown = solved || quantity == SweepQuantity::Flux;
    if (format == SweepFormat::Csv) {
        if (fmmaKnown) appendShortest(out, fmma);
        out += ',';
        if (fluxKnown) appendShortest(out, flux);
        // The commas are written whether or not there is a value, so the last cell stays under
        // "solution". With two columns, an unsolved FMMA of 5 gives "5,,,,,,no solution: ...", six
        // commas as in the head.
        for (std::size_t i = 0; i < columns; ++i) {
            out += ',';
            if (solved) appendShortest(out, state.columns[i].B);
            out += ',';
            if (solved) appendShortest(out, state.columns[i].H);
        }
        // None of the reasons holds a comma or a quote, so the cell goes out unquoted; a new
        // reason with either would need CSV quoting.
        out += solved ? std::string(",solved\n") : std::string(",") + whyUnsolved(solution) + "\n";
        return;
    }
    if (format == SweepFormat::Text) {
        // An unknown value still takes a full blank cell, so that the next one stays under its
        // name.
        if (fmmaKnown)
            appendReadable(out, fmma);
        else
            appendRight(out, "");
        if (fluxKnown)
            appendReadable(out, flux);
        else
            appendRight(out, "");
        if (solved) {
            for (std::size_t i = 0; i < columns; ++i) {
                appendReadable(out, state.columns[i].B);
                appendReadable(out, state.columns[i].H);
            }
        } else {
            out += "  " + whyUnsolved(solution);
        }
        out += '\n';
        return;
    }
    // The comma goes before each row but the one with index 0, so that row must come first and no
    // other may reuse its index.
    if (index > 0) out += ',';
    out += "{\"FMMA\":";
    if (fmmaKnown)
        appendShortest(out, fmma);
    else
        out += "null";
    out += ",\"flux\":";
    if (fluxKnown)
        appendShortest(out, flux);
    else
        out += "null";
    if (!solved) {
        out += ",\"solved\":false,\"why\":" + nlohmann::json(whyUnsolved(solution)).dump() + "}";
        return;
    }
    out += ",\"solved\":true,\"columns\":[";
    for (std::size_t i = 0; i < columns; ++i) {
        if (i > 0) out += ',';
        out += "{\"B\":";
        appendShortest(out, state.columns[i].B);
        out += ",\"H\":";
        appendShortest(out, state.columns[i].H);
        out += '}';
    }
    out += "]}";
}

void appendSweepTail(std::string& out, SweepFormat format, const magnetics::SeriesSolver& solver,
                     const SweepSummary& summary) {
    const magnetics::FeasibleRange& feasible = solver.feasible();
    if (format == SweepFormat::Csv) return;
    if (format == SweepFormat::Text) {
        // When every point is solved the table ends without a note. A sweep of no points has equal
        // counts too, and the second test makes it print the range all the same.
        if (summary.solved == summary.total && summary.total > 0) return;
        char text[160];
        if (feasible.empty())
            std::snprintf(text, sizeof text,
                          "\nno flux lies within every column's induction range: no FMMA has "
                          "a solution\n");
        else
            std::snprintf(text, sizeof text,
                          "\nthe FMMA values with a solution: %.7g to %.7g ampere-turns (flux "
                          "%.7g to %.7g Wb)\n",
                          feasible.FMMAmin, feasible.FMMAmax, feasible.lowest.flux,
                          feasible.highest.flux);
        out += text;
        return;
    }
    out += "],\"solved\":" + std::to_string(summary.solved);
    if (feasible.empty()) {
        out += ",\"feasible\":null}\n";
        return;
    }
    // The library reads a list of pairs that begin with a text as an object, and a pair of numbers
    // as an array, hence {"FMMA":[min,max],...}. In the replacement below, null stands for no
    // upper limit.
    nlohmann::json range = {{"FMMA", {feasible.FMMAmin, feasible.FMMAmax}},
                            {"flux", {feasible.lowest.flux, feasible.highest.flux}}};
    // A circuit of air alone: every FMMA, every flux above 0.
    if (!std::isfinite(feasible.FMMAmax)) range = {{"FMMA", {0, nullptr}}, {"flux", {0, nullptr}}};
    out += ",\"feasible\":" + range.dump() + "}\n";
}

}  // namespace batch
