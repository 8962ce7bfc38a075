/*
 * Turns the texts of the options and of the circuit file into a written report and an exit status.
 * Clashing options are turned away first, then the file is read and the applied FMMA settled;
 * after that one of two paths fills a SolveReport, either the series solver in double precision or
 * the dialogue's search in single precision. Helpers at any depth turn down a value by throwing a
 * Refusal, which is caught in one place and becomes status 2. A circuit without a solution is not
 * refused: its report comes back unsolved, with a reason, and is written out like the others.
 */
#include "batch/solve_command.h"

#include <charconv>
#include <cmath>
#include <variant>

#include "batch/circuit_file.h"
#include "batch/dialogue_search.h"
#include "batch/number_text.h"
#include "batch/report_json.h"
#include "batch/report_text.h"
#include "batch/single_precision.h"
#include "magnetics/material_catalogue.h"

namespace batch {

namespace {

constexpr std::string_view PROGRAM = "circuiti-magnetici";

// A refusal: one line, nothing else.
struct Refusal {
    // Without its line break, which refused adds.
    std::string line;
};

// The arguments' order is status, `out`, `err`: `out` stays empty, so a refusal never mixes with a
// report.
CommandOutcome refused(const std::string& line) {
    return {2, "", line + "\n"};
}

// Quotes the option and its text as typed, as in "circuiti-magnetici: --flux -1: must be a
// positive finite number".
std::string optionRefusal(std::string_view option, std::string_view text, std::string_view why) {
    return std::string(PROGRAM) + ": " + std::string(option) + " " + std::string(text) + ": " +
           std::string(why);
}

// The range is tested before the number is read, so that 1e400 is answered with the range a double
// has and not with a remark about its sign or finiteness.
double positiveNumber(std::string_view option, std::string_view text) {
    if (beyondDoubleRange(text))
        throw Refusal{optionRefusal(option, text,
                                    "beyond the range of a double, " + std::string(DOUBLE_RANGE))};
    const std::optional<double> value = doubleOf(text);
    // Written as !(value > 0) so that a NaN fails as well, along with 0 and the negative numbers.
    if (!value || !(*value > 0) || !std::isfinite(*value))
        throw Refusal{optionRefusal(option, text, "must be a positive finite number")};
    return *value;
}

// N:B, a column of the circuit and an induction.
struct ColumnInduction {
    // Counted from 1, as the user types it; one is taken off wherever it indexes the file's
    // columns.
    int column = 0;
    double B = 0;
    // The induction as typed. dialogueSearch rounds this text straight to a Real; starting from B
    // instead would round twice, which can end on a neighbouring Real.
    std::string BText;
};

// Splits at the first colon and checks both halves. With three columns, "2:1.5" gives column 2,
// BText "1.5" and B 1.5, while "4:1.5" is refused. A column that comes back is from 1 to `count`,
// and callers index with it unchecked.
ColumnInduction columnInduction(std::string_view option, std::string_view text, int count) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        throw Refusal{optionRefusal(option, text, "give a column and an induction, as 1:1.5")};
    const std::string_view number = text.substr(0, colon);
    ColumnInduction given;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), given.column);
    // The number must reach right up to the colon: "1x:1.5" stops early at the x, and ":1.5" has
    // no digits and sets the error. Both are refused.
    if (error != std::errc() || end != number.data() + number.size() || given.column < 1 ||
        given.column > count)
        throw Refusal{optionRefusal(option, text,
                                    "the column must be a number from 1 to " +
                                        std::to_string(count) + ", a column of the circuit")};
    given.BText = std::string(text.substr(colon + 1));
    if (beyondDoubleRange(given.BText))
        throw Refusal{optionRefusal(
            option, text,
            "the induction is beyond the range of a double, " + std::string(DOUBLE_RANGE))};
    const std::optional<double> B = doubleOf(given.BText);
    if (!B || !(*B > 0) || !std::isfinite(*B))
        throw Refusal{
            optionRefusal(option, text, "the induction must be a positive finite number")};
    given.B = *B;
    return given;
}

// Ends in a colon and a space, ready for the message: "a.toml:3:5: ".
std::string place(const std::string& fileName, SourcePlace at) {
    return fileName + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": ";
}

// `column` counts from 1 and must be one of the file's, since it is not checked here.
std::string columnName(const CircuitFile& file, int column) {
    return "column " + std::to_string(column) + " (" +
           file.columns[static_cast<std::size_t>(column - 1)].material.name + ")";
}

// Seven digits unless the caller needs more to tell a bound from the refused value beside it.
std::string rangeOf(const magnetics::CurveMaterial& material, int digits = 7) {
    return readableText(material.minInduction, digits) + " to " +
           readableText(material.maxInduction, digits) + " T";
}

// Starts a report as unsolved, with B and H at 0. The columns keep the file's order, which the
// later steps rely on when they fill them in by index.
SolveReport reportOf(Method method, const CircuitFile& file) {
    SolveReport report;
    report.method = method;
    for (const FileColumn& column : file.columns)
        report.columns.push_back({column.material.name, column.L.value, column.S.value, 0, 0});
    return report;
}

// The report must come from reportOf for the same circuit, so that both lists of columns match
// index by index. FMMA is left to the caller, as it means something different for each method.
void fillSolved(SolveReport& report, const magnetics::CircuitState& state) {
    report.solved = true;
    report.FMMC = state.FMMC;
    report.flux = state.flux;
    for (std::size_t i = 0; i < state.columns.size(); ++i) {
        report.columns[i].B = state.columns[i].B;
        report.columns[i].H = state.columns[i].H;
    }
}

// Never returns, so the code after a call can take it that this status is dealt with.
[[noreturn]] void beyondDouble(const SolveRequest& request) {
    throw Refusal{request.fileName +
                  ": the circuit's numbers take its solution beyond the range of a double"};
}

// With a flux or an induction given, the direct problem is solved and `FMMA` is not looked at; it
// may then be 0. Otherwise `FMMA` is the applied one and the solver looks for its flux.
SolveReport exactOrDirect(const SolveRequest& request, const CircuitFile& file,
                          const magnetics::SeriesSolver& solver, double FMMA) {
    using magnetics::SolutionStatus;
    if (request.flux || request.induction) {
        SolveReport report = reportOf(Method::Direct, file);
        magnetics::Solution solution;
        // Set in both branches below: an induction is turned into its flux too, because the
        // out-of-range report compares fluxes.
        double flux = 0;
        std::optional<ColumnInduction> given;
        if (request.flux) {
            flux = positiveNumber("--flux", *request.flux);
            solution = solver.atFlux(flux);
        } else {
            given = columnInduction("--induction", *request.induction,
                                    static_cast<int>(file.columns.size()));
            solution = solver.atInduction(given->column, given->B);
            flux = solver.fluxOf(given->column, given->B);
        }
        if (solution.status == SolutionStatus::BeyondDoubleRange) beyondDouble(request);
        if (solution.status == SolutionStatus::InductionOutOfRange) {
            const magnetics::CurveMaterial& material =
                file.columns[static_cast<std::size_t>(solution.column - 1)].material;
            // `solution.column` is the column at fault, which need not be the one the user named.
            // If it is the same, the typed induction is used as it stands, since going through the
            // flux and back could alter its last digits; otherwise the induction follows from the
            // flux.
            const double B = given && given->column == solution.column
                                 ? given->B
                                 : solver.inductionOf(solution.column, flux);
            const magnetics::FeasibleRange& feasible = solver.feasible();
            // Settled before any number of the reason is written. At seven digits an induction of
            // 1.50000001 would read as 1.5 beside a limit of 1.5, and the refusal would seem to
            // contradict itself. The flux is compared with both ends of the feasible range for the
            // same reason.
            report.digits = digitsApart({{B, material.minInduction},
                                         {B, material.maxInduction},
                                         {flux, feasible.lowest.flux},
                                         {flux, feasible.highest.flux}});
            // Names what the user gave, an induction with its column or a flux, while the rest of
            // the sentence names the column at fault.
            const std::string at = given ? readableText(given->B, report.digits) + " T in column " +
                                               std::to_string(given->column)
                                         : readableText(flux, report.digits) + " Wb";
            report.reason = "at " + at + " the induction of " + columnName(file, solution.column) +
                            " lies outside its range, " + rangeOf(material, report.digits);
            report.column = solution.column;
            report.feasible = feasible;
            return report;
        }
        fillSolved(report, solution.state);
        // Nothing was applied here, so the FMMA reported is the one the circuit needs, equal to
        // the FMMC found.
        report.FMMA = solution.state.FMMC;
        return report;
    }
    SolveReport report = reportOf(Method::Exact, file);
    report.FMMA = FMMA;
    const magnetics::Solution solution = solver.forFmma(FMMA);
    if (solution.status == SolutionStatus::BeyondDoubleRange) beyondDouble(request);
    // A refusal with status 2, unlike the case below: the limit lies in the precision of a double,
    // so no unsolved report is made for it.
    if (solution.status == SolutionStatus::BeyondDoublePrecision)
        throw Refusal{request.fileName + ": FMMC rises so steeply at FMMA = " + readableText(FMMA) +
                      " At that no flux a double can hold gives it to one part in 10^9"};
    if (solution.status == SolutionStatus::OutsideFeasibleRange) {
        // As in the direct case, the digits must be known before the reason is put together, so
        // that FMMA does not read like the bound it misses.
        report.digits =
            digitsApart({{FMMA, solver.feasible().FMMAmin}, {FMMA, solver.feasible().FMMAmax}});
        // An empty range means that another FMMA would not help, so the reason speaks of the
        // columns and leaves the FMMA out.
        report.reason = solver.feasible().empty()
                            ? "no flux keeps every column within its range"
                            : "FMMA = " + readableText(FMMA, report.digits) +
                                  " At lies outside the range that has a solution";
        report.feasible = solver.feasible();
        return report;
    }
    fillSolved(report, solution.state);
    return report;
}

// The Real the dialogue takes from a number of the file, refused where it takes none.
core::Real singleOf(const std::string& fileName, const FileNumber& number, std::string_view name) {
    if (!number.single)
        throw Refusal{place(fileName, number.place) + std::string(name) + " " +
                      shortestText(number.value) +
                      " is beyond the range of the dialogue's single-precision numbers, which "
                      "--start uses"};
    return *number.single;
}

// Checks the start, copies the circuit into the dialogue's own record in single precision, runs
// the search and copies the outcome back. A null `fileFmma` means that the FMMA comes from the
// option, so request.fmma must then hold a text; solve sees to that by refusing a request with
// neither. `solver` serves only for the feasible range given as a hint.
SolveReport dialogueSearch(const SolveRequest& request, const CircuitFile& file,
                           const magnetics::SeriesSolver& solver, const FileNumber* fileFmma) {
    const int count = static_cast<int>(file.columns.size());
    const ColumnInduction start = columnInduction("--start", *request.start, count);
    const magnetics::CurveMaterial& chosen =
        file.columns[static_cast<std::size_t>(start.column - 1)].material;
    // An air gap is turned away by name before the range test, whose message would not tell the
    // user why no induction works there.
    if (chosen.air)
        throw Refusal{optionRefusal("--start", *request.start,
                                    "column " + std::to_string(start.column) +
                                        " is an air gap, which the search cannot vary")};
    // The dialogue knows the catalogue's materials alone.
    for (int i = 0; i < count; ++i) {
        if (!file.columns[static_cast<std::size_t>(i)].material.menuCode)
            throw Refusal{optionRefusal(
                "--start", *request.start,
                columnName(file, i + 1) + " is of no material of the dialogue's menu")};
    }
    // Null when the catalogue has no material of that name; the test below then refuses the start.
    const magnetics::Material* material = magnetics::materialByName(chosen.name);
    // The range is tested on the Real, not on the double, because the search starts from the Real
    // and rounding can carry a value at the very edge across it.
    const std::optional<core::Real> B = singlePrecisionOf(start.BText);
    if (material == nullptr || !B || !magnetics::isAdmissible(*material, *B))
        throw Refusal{optionRefusal("--start", *request.start,
                                    "the induction must lie within the range of " +
                                        columnName(file, start.column) + ", " + rangeOf(chosen))};

    core::Circuit circuit;
    circuit.NC = static_cast<core::Real>(count);
    for (int i = 0; i < count; ++i) {
        const FileColumn& column = file.columns[static_cast<std::size_t>(i)];
        core::Column& record = circuit.columns[static_cast<std::size_t>(i)];
        record.material = column.material.name;
        record.L = singleOf(request.fileName, column.L, "L");
        record.S = singleOf(request.fileName, column.S, "S");
    }
    if (fileFmma != nullptr) {
        // Either source gives a Real rounded once from its decimal text; the double read in solve
        // is not used for the search.
        circuit.FMMA = singleOf(request.fileName, *fileFmma, "FMMA");
    } else {
        const std::optional<core::Real> single = singlePrecisionOf(*request.fmma);
        if (!single)
            throw Refusal{optionRefusal("--fmma", *request.fmma,
                                        "is beyond the range of the dialogue's single-precision "
                                        "numbers, which --start uses")};
        circuit.FMMA = *single;
    }
    circuit.chosenColumn = static_cast<core::Real>(start.column);
    // Only the chosen column is given an induction, the starting point of the search.
    circuit.columns[static_cast<std::size_t>(start.column - 1)].B = *B;

    const DialogueSearch search = searchAsTheDialogue(circuit);
    SolveReport report = reportOf(Method::Search, file);
    report.trials = search.trials;
    report.stop = search.stop;
    // FMMA, L and S replace the doubles that reportOf copied from the file, so the report shows
    // the numbers the search worked with: 0.1 in single precision is about 0.1000000015.
    report.FMMA = search.circuit.FMMA;
    for (int i = 0; i < count; ++i) {
        const core::Column& record = search.circuit.columns[static_cast<std::size_t>(i)];
        report.columns[static_cast<std::size_t>(i)].L = record.L;
        report.columns[static_cast<std::size_t>(i)].S = record.S;
    }
    // Both stops leave the report unsolved, with FMMC, flux, B and H still at 0. The trials and
    // the stop are already recorded, so the report can tell how far the search went.
    if (search.stop == SearchStop::OutOfRange || search.stop == SearchStop::Overflow) {
        report.column = search.column;
        report.reason =
            search.stop == SearchStop::Overflow
                ? "the search went beyond the range of a single-precision number "
                  "(Overflow)"
                : "CIRCUITO INPOSSIBILE: the search took the induction of " +
                      columnName(file, search.column) + " outside its range, " +
                      rangeOf(file.columns[static_cast<std::size_t>(search.column - 1)].material);
        // What the exact solution would accept, as a hint.
        if (search.stop == SearchStop::OutOfRange) report.feasible = solver.feasible();
        return report;
    }
    // The remaining stops all count as solved and give status 0, also when the difference grew or
    // no progress was left; `stop` tells the reader which it was.
    report.solved = true;
    report.FMMC = search.circuit.FMMC;
    report.flux = search.circuit.flux;
    for (int i = 0; i < count; ++i) {
        const core::Column& record = search.circuit.columns[static_cast<std::size_t>(i)];
        report.columns[static_cast<std::size_t>(i)].B = record.B;
        report.columns[static_cast<std::size_t>(i)].H = record.H;
    }
    return report;
}

// The options are checked against each other before the file is read, so a clash is reported even
// when the file has errors too.
CommandOutcome solve(const SolveRequest& request, std::string_view fileText) {
    const int asked =
        (request.flux ? 1 : 0) + (request.induction ? 1 : 0) + (request.start ? 1 : 0);
    if (asked > 1)
        return refused(std::string(PROGRAM) +
                       ": solve: --flux, --induction and --start exclude each other");
    // At most one of the two can be set by now, so the message names the right option. --fmma
    // together with --start is allowed.
    if (request.fmma && (request.flux || request.induction))
        return refused(std::string(PROGRAM) + ": solve: --fmma has no use with " +
                       (request.flux ? "--flux" : "--induction") +
                       ", which give the flux and find the FMMA it needs");
    const FileReading reading = readCircuitFile(fileText);
    if (const auto* error = std::get_if<FileError>(&reading))
        return refused(place(request.fileName, error->place) + error->message);
    const CircuitFile& file = std::get<CircuitFile>(reading);

    double FMMA = 0;
    // Set only when the file's FMMA is the one in use. It points into `reading`, which lives until
    // this function returns.
    const FileNumber* fileFmma = nullptr;
    if (request.fmma) {
        // The option wins over the file's value, which is then ignored.
        FMMA = positiveNumber("--fmma", *request.fmma);
    } else if (file.FMMA) {
        FMMA = file.FMMA->value;
        fileFmma = &*file.FMMA;
    } else if (!request.flux && !request.induction) {
        // --start is not among the exceptions, since the search needs an FMMA to aim at.
        return refused(request.fileName +
                       ": no FMMA: give it in the file or with --fmma, or ask for a --flux or "
                       "an --induction");
    }

    const magnetics::SeriesSolver solver(seriesCircuitOf(file));
    const SolveReport report = request.start ? dialogueSearch(request, file, solver, fileFmma)
                                             : exactOrDirect(request, file, solver, FMMA);
    // An unsolved report still goes to `out`, with status 1; `err` is for refusals.
    return {report.solved ? 0 : 1,
            request.format == OutputFormat::Json ? reportJson(report) : reportText(report), ""};
}

}  // namespace

// Catches Refusal alone; any other exception passes on to the caller.
CommandOutcome solveCommand(const SolveRequest& request, std::string_view fileText) {
    try {
        return solve(request, fileText);
    } catch (const Refusal& refusal) {
        return refused(refusal.line);
    }
}

}  // namespace batch
