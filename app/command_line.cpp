#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <vector>

namespace app {

namespace {

constexpr std::string_view PROGRAM = "circuiti-magnetici";

constexpr std::string_view USAGE =
    R"(Usage: circuiti-magnetici [--help | --version | --record FILE]
Solves a series magnetic circuit, in an interactive dialogue in Italian, or
from a circuit file with a command:
  circuiti-magnetici solve FILE [--fmma X] [--start N:B] [--format text|json]
  circuiti-magnetici solve FILE (--flux X | --induction N:B)
                                [--format text|json]
  circuiti-magnetici sweep FILE (--fmma | --flux) (FROM:TO:STEP |
                                FROM:TO --points N) [--format text|csv|json]
                                [--plot OUT.svg]
  circuiti-magnetici materials [--file FILE] [--format text|csv|json]
                               [--plot OUT.svg]

Options:
  --help         print this help, and end
  --version      print the name, the version and the copyright, and end
  --record FILE  run the dialogue and write every line sent with Enter to FILE
                 at once (created or replaced), so that
                   circuiti-magnetici < FILE
                 runs the same session again to the same screens
Without a command, --help or --version the program runs its dialogue on an
80x25 colour text screen: up to ten columns of six iron and steel materials or
air, their lengths and sections, and the applied magnetomotive force; it varies
the induction of one column by 0.001 T a trial until the difference FMMC - FMMA
falls under FMMA / 1000 or stops shrinking, and shows B, H, FMMC and the flux.
FMMC can so differ from FMMA by up to what one 0.001 T step changes, and a
start near a bound of a material's range can be called impossible after steps
that cross it.

Commands (each with its own --help, as circuiti-magnetici solve --help):
  solve FILE  the exact flux of the circuit in FILE (TOML; - for standard
              input) for its FMMA, or the magnetomotive force a --flux or an
              --induction in one column needs, or the dialogue's own search
              from --start N:B; a table, or JSON with --format json
  sweep FILE  the exact solution for each point of a range of FMMA or flux,
              one row a point, as a table, CSV or JSON; --plot draws the
              characteristic, flux against FMMA, with its knee
  materials   the materials, each with its range and its table of H against
              B, and with --file those a circuit file defines; --plot draws
              their B-H curves
Example:
  circuiti-magnetici solve examples/ring-with-air-gap.toml --format json

Keys: every answer is one line ended by Enter. Left, Right, Home (Ctrl+K), End
(Ctrl+N), Ctrl+Left (Ctrl+B), Ctrl+Right (Ctrl+F) move; Backspace, Del,
Ctrl+End (Ctrl+E) and Esc (Ctrl+U) delete; Ins (Ctrl+R) switches to insert;
Tab writes blanks; Ctrl+T shows the function-key row. Ctrl+C and Ctrl+\
(Ctrl+Break, also while the program computes) interrupt the program; on a
terminal without cursor addressing (TERM=dumb) only once the line is sent.

Piped: with the answers from a pipe or a file every line is one answer; with
standard output not a terminal the screen is written as a plain-text
transcript, for example
  printf '\n1\n1\n1\n1\n400\n1\n1.0\nW\n' | circuiti-magnetici | tail -n 7

Exit status:
  0  the dialogue came to an end: the answer W, an interrupt, a fatal error,
     the end of the keys from a terminal; answers from a pipe or a file that
     end at the closing question, or after W, an interrupt or a fatal error;
     --help or --version printed; a command that solved its circuit (a sweep:
     at least one of its points) or listed the materials
  1  answers from a pipe or a file that end before the session's end (standard
     error names the question left unanswered); a screen, transcript, help,
     version, command output or picture that could not be written (standard
     error says where and why); a circuit of a command that has no solution
     (the output says which FMMA or flux would have one; a sweep: none of its
     points); a --record FILE that could not be written in full
  2  an argument the program does not know, or more than one; a command line,
     a circuit file or a picture's path that a command refuses (one line on
     standard error); a FILE that --record cannot open (nothing is drawn then)
  A signal that ends the program ends it by that signal, the terminal given
  back first; SIGKILL cannot be caught and leaves the terminal as it is.
)";

constexpr std::string_view SOLVE_FOOTER = R"(FILE is a TOML circuit file, - for standard input:
  FMMA = 1000              # ampere-turns; or --fmma
  [[column]]               # one to ten, in circuit order
  material = "ACCIAIO FUSO"  # its name as the catalogue spells it, or 1 to 7
  L = 0.499                # length, m
  S = 4e-4                 # section, m^2
  [[material]]             # a material of the file's own, if any, which a
  name = "M270-35A"        # column uses by its name: its B (T) and H (A/m)
  B = [0.2, 1.0, 1.7]      # points, each rising, between which H is
  H = [35, 110, 5300]      # interpolated linearly; its range is B's span
Without --flux, --induction or --start: the exact flux at which FMMC, the sum
of H x L over the columns, equals FMMA, in double precision (an air column's
section enlarged by 5 %, H on the dialogue's curves, air's H = B / MU0).
--flux X and --induction N:B: every column's B and H and the FMMC that the
flux needs. --start N:B: the dialogue's own search from column N at B tesla,
single precision, 0.001 T a trial, the same stop and the same result as its
results screen, with the number of trials and why it stopped.

Examples:
  circuiti-magnetici solve examples/ring-with-air-gap.toml
  circuiti-magnetici solve examples/ring-with-air-gap.toml --flux 4.8e-4
  circuiti-magnetici solve examples/ten-columns.toml --start 1:1.1 \
      --format json

Exit status: 0 solved; 1 no solution (the output says which FMMA, or which
flux, would have one, and which column's range bounds it), or the output could
not be written; 2 a command line or a file refused, with one line on standard
error, FILE:LINE:COLUMN: what is wrong where the file is at fault.)";

constexpr std::string_view SWEEP_FOOTER =
    R"(FILE is a circuit file, as for solve (- for standard input). One row a point,
in order: FMMA, flux, and each column's B and H, each solved exactly as solve
does; a point without a solution is one row that says so, and the sweep goes
on. --fmma FROM:TO:STEP steps the applied FMMA and solves for the flux; --flux
FROM:TO:STEP steps the flux and finds the FMMA it needs; with --points N the
range is FROM:TO, and N points from FROM to TO, both included, take the STEP's
place. FROM and TO are positive and finite, FROM at most TO, the STEP
positive, the points at most 1000000. The rows go out as an aligned table, or
--format csv (one header row, the units in its names) or json. --plot OUT.svg
draws the characteristic, flux against FMMA, with the range of FMMA that has a
solution and the knee, where 10 % more flux needs 50 % more FMMA; the picture
is written whole or not at all, and a path that cannot be written is refused
before anything is computed.

Examples:
  circuiti-magnetici sweep examples/ring-with-air-gap.toml --fmma 100:2000:100
  circuiti-magnetici sweep examples/own-material.toml --fmma 50:1500:25 \
      --format csv --plot own-material.svg

Exit status: 0 at least one point solved; 1 none, or the rows or the picture
could not be written; 2 a command line, a file or a picture's path refused,
with one line on standard error.)";

constexpr std::string_view MATERIALS_FOOTER =
    R"(Each material of the catalogue by its menu number, its name, the induction it
admits and its whole table of H (A/m) against B (T), between whose points H is
interpolated linearly; with --file FILE also the materials of the file's own
[[material]] tables (FILE a whole circuit file, read as solve reads it):
  [[material]]
  name = "M270-35A"
  B = [0.2, 0.5, 1.0, 1.3, 1.5, 1.7]   # T, rising
  H = [35, 60, 110, 210, 850, 5300]    # A/m, rising
--plot OUT.svg draws every curve on one chart, H on a logarithmic axis.

Examples:
  circuiti-magnetici materials --format csv
  circuiti-magnetici materials --plot materials.svg

Exit status: 0 listed; 1 the listing or the picture could not be written; 2 a
command line, a file or a picture's path refused, with one line on standard
error.)";

// A format's name as the command's own format: text, csv or json.
template <typename Format>
Format formatOf(const std::string& name) {
    if (name == "csv") return Format::Csv;
    if (name == "json") return Format::Json;
    return Format::Text;
}

std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (text.ends_with(' ')) text.pop_back();
    return text;
}

CommandLineAnswer printed(std::string text) {
    CommandLineAnswer answer;
    answer.action = CommandLineAnswer::Action::Print;
    answer.text = std::move(text);
    return answer;
}
CommandLineAnswer refusedWith(std::string line) {
    CommandLineAnswer answer;
    answer.action = CommandLineAnswer::Action::Refuse;
    answer.text = std::move(line);
    answer.status = 2;
    return answer;
}
CommandLineAnswer recordedIn(std::string path) {
    CommandLineAnswer answer;
    answer.run = {std::move(path)};
    return answer;
}

// The solve command's options, its checks and its own --help, into `request`.
CLI::App* addSolve(CLI::App& app, batch::SolveRequest& request, std::string& format) {
    CLI::App* solve = app.add_subcommand("solve", "Solves the series magnetic circuit of a file.");
    solve->set_help_flag("-h,--help", "print this help, and end");
    solve->footer(std::string(SOLVE_FOOTER));
    solve->add_option("FILE", request.fileName, "the circuit file (TOML), - for standard input")
        ->required();
    CLI::Option* fmma =
        solve->add_option("--fmma", request.fmma, "FMMA in ampere-turns, in place of the file's");
    CLI::Option* flux =
        solve->add_option("--flux", request.flux, "a flux in Wb: the FMMC it needs");
    CLI::Option* induction = solve->add_option("--induction", request.induction,
                                               "N:B, B tesla in column N: the FMMC it needs");
    CLI::Option* start = solve->add_option("--start", request.start,
                                           "N:B, the dialogue's search from B in column N");
    solve->add_option("--format", format, "text (a table, the default) or json")
        ->check(CLI::IsMember({"text", "json"}));
    flux->excludes(induction)->excludes(start)->excludes(fmma);
    induction->excludes(start)->excludes(fmma);
    return solve;
}

// The sweep command's options and its own --help, into `request`.
CLI::App* addSweep(CLI::App& app, batch::SweepRequest& request, std::string& format,
                   long long& points) {
    CLI::App* sweep = app.add_subcommand(
        "sweep", "Solves the circuit of a file for a range of FMMA or flux: its characteristic.");
    sweep->set_help_flag("-h,--help", "print this help, and end");
    sweep->footer(std::string(SWEEP_FOOTER));
    sweep->add_option("FILE", request.fileName, "the circuit file (TOML), - for standard input")
        ->required();
    CLI::Option* fmma =
        sweep->add_option("--fmma", request.fmma, "FROM:TO:STEP of FMMA, At: the flux of each");
    CLI::Option* flux =
        sweep->add_option("--flux", request.flux, "FROM:TO:STEP of flux, Wb: the FMMA of each");
    sweep->add_option("--points", points, "N points from FROM to TO, in place of STEP");
    sweep->add_option("--format", format, "text (an aligned table, the default), csv or json")
        ->check(CLI::IsMember({"text", "csv", "json"}));
    sweep->add_option("--plot", request.plot, "OUT.svg, the characteristic drawn as a picture");
    fmma->excludes(flux);
    return sweep;
}

// The materials command's options and its own --help, into `request`.
CLI::App* addMaterials(CLI::App& app, batch::MaterialsRequest& request, std::string& format) {
    CLI::App* materials = app.add_subcommand(
        "materials", "Lists the materials, each with its range and its table of H against B.");
    materials->set_help_flag("-h,--help", "print this help, and end");
    materials->footer(std::string(MATERIALS_FOOTER));
    materials->add_option("--file", request.fileName, "FILE, whose own materials are listed too");
    materials->add_option("--format", format, "text (the default), csv or json")
        ->check(CLI::IsMember({"text", "csv", "json"}));
    materials->add_option("--plot", request.plot, "OUT.svg, every B-H curve drawn on one chart");
    return materials;
}

}  // namespace

CommandLineAnswer answerCommandLine(std::span<const std::string_view> arguments,
                                    std::string_view version, std::string_view copyright) {
    if (arguments.empty()) return {};
    // The dialogue's record file is taken as it is given, even one that begins with a
    // dash, as in --record --help.
    constexpr std::string_view RECORD = "--record";
    if (arguments.size() == 2 && arguments[0] == RECORD)
        return recordedIn(std::string(arguments[1]));
    if (arguments.size() == 1 && arguments[0].starts_with("--record="))
        return recordedIn(std::string(arguments[0].substr(RECORD.size() + 1)));
    if (arguments.size() == 1 && arguments[0] == RECORD)
        return refusedWith(std::string(PROGRAM) +
                           ": --record needs a FILE; see circuiti-magnetici --help\n");
    // Without a command, --help or --version alone; whatever else is given is refused,
    // naming the first argument the program does not know, or too many known ones.
    CLI::App app{"", std::string(PROGRAM)};
    app.set_help_flag();
    int help = 0;
    int versions = 0;
    app.add_flag("--help", help);
    app.add_flag("--version", versions);
    std::string recordPath;
    CLI::Option* record = app.add_option("--record", recordPath);
    batch::SolveRequest request;
    std::string format = "text";
    CLI::App* solve = addSolve(app, request, format);
    batch::SweepRequest sweepRequest;
    std::string sweepFormat = "text";
    long long points = 0;
    CLI::App* sweep = addSweep(app, sweepRequest, sweepFormat, points);
    batch::MaterialsRequest materialsRequest;
    std::string materialsFormat = "text";
    CLI::App* materials = addMaterials(app, materialsRequest, materialsFormat);
    app.require_subcommand(0, 1);
    app.allow_extras();
    for (CLI::App* command : {solve, sweep, materials}) command->allow_extras(false);

    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // The command's usage line with the program's name before it.
        CLI::App* asked = solve;
        for (CLI::App* command : {sweep, materials})
            if (command->parsed()) asked = command;
        std::string help = asked->help();
        const std::string usage = "Usage: " + asked->get_name();
        if (const std::size_t at = help.find(usage); at != std::string::npos)
            help.replace(at, usage.size(), "Usage: circuiti-magnetici " + asked->get_name());
        return printed(help);
    } catch (const CLI::ParseError& error) {
        for (CLI::App* command : {solve, sweep, materials}) {
            if (!command->parsed()) continue;
            const std::string name = command->get_name();
            return refusedWith(std::string(PROGRAM) + ": " + name + ": " + oneLine(error.what()) +
                               "; see circuiti-magnetici " + name + " --help\n");
        }
        return refusedWith(std::string(PROGRAM) + ": unknown argument '" +
                           std::string(arguments[0]) + "'; see circuiti-magnetici --help\n");
    }
    const std::vector<std::string> unknown = app.remaining();
    if (!unknown.empty())
        return refusedWith(std::string(PROGRAM) + ": unknown argument '" + unknown.front() +
                           "'; see circuiti-magnetici --help\n");
    const int records = static_cast<int>(record->count());
    const bool command = solve->parsed() || sweep->parsed() || materials->parsed();
    if (command && help + versions + records == 0) {
        CommandLineAnswer answer;
        if (solve->parsed()) {
            request.format =
                format == "json" ? batch::OutputFormat::Json : batch::OutputFormat::Text;
            answer.action = CommandLineAnswer::Action::Solve;
            answer.solve = request;
        } else if (sweep->parsed()) {
            sweepRequest.format = formatOf<batch::SweepFormat>(sweepFormat);
            if (sweep->count("--points") > 0) sweepRequest.points = points;
            answer.action = CommandLineAnswer::Action::Sweep;
            answer.sweep = sweepRequest;
        } else {
            materialsRequest.format = formatOf<batch::ListingFormat>(materialsFormat);
            answer.action = CommandLineAnswer::Action::Materials;
            answer.materials = materialsRequest;
        }
        return answer;
    }
    if (help + versions + records > 1 || command)
        return refusedWith(std::string(PROGRAM) +
                           ": too many arguments; see circuiti-magnetici --help\n");
    if (records == 1) return recordedIn(recordPath);
    if (help == 1) return printed(std::string(USAGE));
    return printed(std::string(PROGRAM) + " " + std::string(version) + "\n" +
                   std::string(copyright) + "\n");
}

}  // namespace app
