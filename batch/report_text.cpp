/*
 * Lays a solve report out for reading: the table of columns first, then either the three results
 * and the method, or the reason there is no solution and the range that has one. The cells are
 * made as strings beforehand, so aligned can measure them all before it pads any. Table and
 * results use readableText's default digits, while the feasible range uses report.digits, so that
 * its bounds can be shown more finely.
 */
#include "batch/report_text.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "batch/number_text.h"

namespace batch {

namespace {

using Row = std::vector<std::string>;

// Columns two blanks apart, the material's left-aligned and the numbers' right-aligned.
std::string aligned(const std::vector<Row>& rows) {
    std::vector<std::size_t> widths;
    for (const Row& row : rows) {
        // Rows may differ in length: widths grows to the longest, new entries start at 0, and max
        // keeps a shorter row from shrinking it.
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t k = 0; k < row.size(); ++k) widths[k] = std::max(widths[k], row[k].size());
    }
    std::string text;
    for (const Row& row : rows) {
        std::string line;
        for (std::size_t k = 0; k < row.size(); ++k) {
            if (k > 0) line += "  ";
            // The width is the largest in its column, so this difference can't fall below zero.
            const std::string pad(widths[k] - row[k].size(), ' ');
            // Index 1 is the material, the one cell padded on its right; a caller must keep it
            // second in its rows.
            line += k == 1 ? row[k] + pad : pad + row[k];
        }
        while (line.ends_with(' ')) line.pop_back();
        text += line + "\n";
    }
    return text;
}

std::string columnTable(const SolveReport& report) {
    Row header{"column", "material", "L (m)", "S (m^2)"};
    // The three extra headings and the three extra cells of each row hang on the same flag and
    // must change together.
    if (report.solved) header.insert(header.end(), {"B (T)", "H (A/m)", "H x L (At)"});
    std::vector<Row> rows{header};
    for (std::size_t i = 0; i < report.columns.size(); ++i) {
        const ReportColumn& column = report.columns[i];
        Row row{std::to_string(i + 1), column.material, readableText(column.L),
                readableText(column.S)};
        if (report.solved)
            row.insert(row.end(), {readableText(column.B), readableText(column.H),
                                   readableText(column.H * column.L)});
        rows.push_back(row);
    }
    return aligned(rows);
}

std::string named(const SolveReport& report, int column) {
    // Columns count from 1 here and from 0 in the vector. A column of 0, which stands for none in
    // a bound, would wrap to a huge index, so it must be ruled out before the call.
    return "column " + std::to_string(column) + " (" +
           report.columns[static_cast<std::size_t>(column - 1)].material + ")";
}

std::string feasibleText(const SolveReport& report, const magnetics::FeasibleRange& range) {
    const magnetics::FluxBound& low = range.lowest;
    const magnetics::FluxBound& high = range.highest;
    // With no flux that suits every column there are no FMMA limits to print, so the text names
    // the two columns in conflict instead.
    if (range.empty()) {
        return "  " + named(report, low.column) + " needs at least " +
               readableText(low.flux, report.digits) + " Wb (" +
               readableText(low.induction, report.digits) + " T),\n  but " +
               named(report, high.column) + " takes at most " +
               readableText(high.flux, report.digits) + " Wb (" +
               readableText(high.induction, report.digits) + " T)\n";
    }
    auto bound = [&](const magnetics::FluxBound& b, const char* which) {
        std::string text = readableText(b.flux, report.digits) + " Wb";
        // A bound that no column sets shows its flux alone.
        if (b.column != 0)
            text += ", " + named(report, b.column) + " at its " + which + " induction, " +
                    readableText(b.induction, report.digits) + " T";
        return text;
    };
    std::string text =
        "the FMMA values with a solution: " + readableText(range.FMMAmin, report.digits) + " to " +
        readableText(range.FMMAmax, report.digits) + " At, for a flux\n";
    text += "  from " + bound(low, "lowest") + "\n";
    text += "  to " + bound(high, "highest") + "\n";
    return text;
}

std::string methodText(const SolveReport& report) {
    switch (report.method) {
        case Method::Exact:
            return "method: exact, the flux at which FMMC equals FMMA\n";
        case Method::Direct:
            return "method: direct, the magnetomotive force the flux needs\n";
        case Method::Search:
            // Only the search has trials and a stop reason to show; exactly 1 gives "trial", any
            // other count "trials".
            return "method: the dialogue's search, " + std::to_string(report.trials) +
                   (report.trials == 1 ? " trial" : " trials") +
                   "\nstopped: " + stopWords(report.stop) + "\n";
    }
    return "";
}

}  // namespace

std::string reportText(const SolveReport& report) {
    std::string text = columnTable(report) + "\n";
    if (report.solved) {
        // These rows are joined by single blanks and not aligned, as in "FMMA = 1000 At".
        const std::array<Row, 3> lines{Row{"FMMA", "=", readableText(report.FMMA), "At"},
                                       Row{"FMMC", "=", readableText(report.FMMC), "At"},
                                       Row{"flux", "=", readableText(report.flux), "Wb"}};
        for (const Row& line : lines)
            text += line[0] + " " + line[1] + " " + line[2] + " " + line[3] + "\n";
        return text + methodText(report);
    }
    text += "no solution: " + report.reason + "\n";
    // Without a solution the method is told only for a search, whose stop reason adds to the
    // explanation.
    if (report.method == Method::Search) text += methodText(report);
    if (report.feasible) text += feasibleText(report, *report.feasible);
    return text;
}

}  // namespace batch
