/*
 * Checks how arguments become an action, a status, a text and the options of a run. Most tests
 * call answerCommandLine directly, with tables of arguments beside the exact answer expected, for
 * the plain options and for the solve, sweep and materials commands. The usage is also read line
 * by line for its layout and content. The last two tests start the real program through runWith,
 * to see which stream gets the text and what status the process ends with, including when its
 * output cannot be written.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "testing/command_run.h"
#include "testing/output_text.h"

namespace app {
namespace {

using Action = CommandLineAnswer::Action;

// One row of the table below. A row that leaves out `record` expects no path at all, which differs
// from an empty one: `--record=` gives a path that is present and empty.
struct Case {
    std::vector<std::string_view> arguments;
    Action action;
    int status;
    std::string text;  // the whole text, or for the usage its first line
    std::optional<std::string> record = {};
};

// The rows also fix which refusal wins. An argument that is not known is named wherever it stands,
// so both `--help x` and `x --help` complain of 'x', while two known options together give "too
// many arguments". The word after `--record` is taken as the file even if it looks like an option,
// so `--record --help` runs and records to a file named "--help".
TEST(CommandLine, RunsPrintsOrRefuses) {
    const Case cases[] = {
        {{}, Action::Run, 0, ""},
        {{"--version"},
         Action::Print,
         0,
         "circuiti-magnetici 9.8.7\nCopyright (C) 1999 Qualcuno\n"},
        {{"--help"},
         Action::Print,
         0,
         "Usage: circuiti-magnetici [--help | --version | --record FILE]"},
        {{"--record", "session.txt"}, Action::Run, 0, "", "session.txt"},
        {{"--record=session.txt"}, Action::Run, 0, "", "session.txt"},
        {{"--record", "--help"}, Action::Run, 0, "", "--help"},
        {{"--record="}, Action::Run, 0, "", ""},
        {{"--record"},
         Action::Refuse,
         2,
         "circuiti-magnetici: --record needs a FILE; see circuiti-magnetici --help\n"},
        {{"--record", "a", "b"},
         Action::Refuse,
         2,
         "circuiti-magnetici: unknown argument 'b'; see circuiti-magnetici --help\n"},
        {{"--help", "--record", "a"},
         Action::Refuse,
         2,
         "circuiti-magnetici: too many arguments; see circuiti-magnetici --help\n"},
        {{"--record=a", "--version"},
         Action::Refuse,
         2,
         "circuiti-magnetici: too many arguments; see circuiti-magnetici --help\n"},
        {{"-h"},
         Action::Refuse,
         2,
         "circuiti-magnetici: unknown argument '-h'; see circuiti-magnetici --help\n"},
        {{"--versions"},
         Action::Refuse,
         2,
         "circuiti-magnetici: unknown argument '--versions'; see circuiti-magnetici --help\n"},
        {{""},
         Action::Refuse,
         2,
         "circuiti-magnetici: unknown argument ''; see circuiti-magnetici --help\n"},
        {{"--help", "x"},
         Action::Refuse,
         2,
         "circuiti-magnetici: unknown argument 'x'; see circuiti-magnetici --help\n"},
        {{"x", "--help"},
         Action::Refuse,
         2,
         "circuiti-magnetici: unknown argument 'x'; see circuiti-magnetici --help\n"},
        {{"--version", "--help"},
         Action::Refuse,
         2,
         "circuiti-magnetici: too many arguments; see circuiti-magnetici --help\n"},
        {{"--help", "--version"},
         Action::Refuse,
         2,
         "circuiti-magnetici: too many arguments; see circuiti-magnetici --help\n"},
        {{"--help", "--help"},
         Action::Refuse,
         2,
         "circuiti-magnetici: too many arguments; see circuiti-magnetici --help\n"},
    };
    for (const Case& c : cases) {
        const CommandLineAnswer answer =
            answerCommandLine(c.arguments, "9.8.7", "Copyright (C) 1999 Qualcuno");
        // The first argument labels a failure; the row with no arguments has none to read.
        const std::string shown = c.arguments.empty() ? "" : std::string(c.arguments[0]);
        EXPECT_EQ(answer.action, c.action) << shown;
        EXPECT_EQ(answer.status, c.status) << shown;
        EXPECT_EQ(answer.run.recordPath, c.record) << shown;
        // A usage row holds the first line without its line feed, so the answer is cut at its
        // first one before comparing. Other texts are compared whole, final line feed included.
        if (c.text.starts_with("Usage")) {
            EXPECT_EQ(answer.text.substr(0, answer.text.find('\n')), c.text);
        } else {
            EXPECT_EQ(answer.text, c.text) << shown;
        }
    }
}

// The solve command: its options into the request, and what it refuses.
TEST(CommandLine, SolveTakesItsFileAndOptionsOrRefusesThem) {
    using Arguments = std::vector<std::string_view>;
    // With a file alone, each optional value must stay empty and the format must fall back to
    // text.
    const CommandLineAnswer plain = answerCommandLine(Arguments{"solve", "c.toml"}, "", "");
    ASSERT_EQ(plain.action, Action::Solve);
    // Stops the test here if the request is absent, since the lines below dereference it.
    ASSERT_TRUE(plain.solve.has_value());
    EXPECT_EQ(plain.solve->fileName, "c.toml");
    EXPECT_FALSE(plain.solve->fmma || plain.solve->flux || plain.solve->induction ||
                 plain.solve->start);
    EXPECT_EQ(plain.solve->format, batch::OutputFormat::Text);

    // Options stand on both sides of the file, with their value after a space or after `=`. The
    // lone "-" must be taken as the file name and not as an option. Values such as "1:1.1" reach
    // the request as typed text, not yet split or converted.
    const CommandLineAnswer all = answerCommandLine(
        Arguments{"solve", "--start", "1:1.1", "-", "--fmma=500", "--format", "json"}, "", "");
    ASSERT_EQ(all.action, Action::Solve);
    EXPECT_EQ(all.solve->fileName, "-") << "standard input, read as the run does";
    EXPECT_EQ(all.solve->start, "1:1.1");
    EXPECT_EQ(all.solve->fmma, "500");
    EXPECT_EQ(all.solve->format, batch::OutputFormat::Json);

    // Asked in a call of its own because `--flux` excludes `--start`, used just above.
    const CommandLineAnswer flux =
        answerCommandLine(Arguments{"solve", "c.toml", "--flux", "2e-3"}, "", "");
    EXPECT_EQ(flux.solve->flux, "2e-3");
    const CommandLineAnswer induction =
        answerCommandLine(Arguments{"solve", "c.toml", "--induction", "2:1.5"}, "", "");
    EXPECT_EQ(induction.solve->induction, "2:1.5");

    const CommandLineAnswer help = answerCommandLine(Arguments{"solve", "--help"}, "", "");
    EXPECT_EQ(help.action, Action::Print);
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // opening of the help and leaves the rest of its wording free.
    EXPECT_EQ(help.text.rfind("Solves the series magnetic circuit of a file.\n"
                              "Usage: circuiti-magnetici solve [OPTIONS] FILE\n",
                              0),
              0u)
        << help.text;

    // Holds no action or status, because the loop below expects a refusal with status 2 for each
    // row.
    struct Refused {
        Arguments arguments;
        std::string text;
    };
    // The first four rows are refused by the command itself and point to its own help. In the last
    // two the first word is not the command's exact name, so the general messages answer: after
    // `--help`, the word `solve` makes too many arguments and 'c.toml' is not singled out as
    // unknown.
    const Refused refused[] = {
        {{"solve"},
         "circuiti-magnetici: solve: FILE is required; see circuiti-magnetici "
         "solve --help\n"},
        {{"solve", "c.toml", "--start", "1:1", "--flux", "1"},
         "circuiti-magnetici: solve: --flux excludes --start; see circuiti-magnetici solve "
         "--help\n"},
        {{"solve", "c.toml", "--format", "xml"},
         "circuiti-magnetici: solve: --format: xml not in {text,json}; see "
         "circuiti-magnetici solve --help\n"},
        {{"solve", "c.toml", "--flux"},
         "circuiti-magnetici: solve: --flux: 1 required TEXT missing; see circuiti-magnetici "
         "solve --help\n"},
        {{"--help", "solve", "c.toml"},
         "circuiti-magnetici: too many arguments; see circuiti-magnetici --help\n"},
        {{"solves", "c.toml"},
         "circuiti-magnetici: unknown argument 'solves'; see circuiti-magnetici --help\n"},
    };
    for (const Refused& r : refused) {
        const CommandLineAnswer answer = answerCommandLine(r.arguments, "", "");
        EXPECT_EQ(answer.action, Action::Refuse) << r.text;
        EXPECT_EQ(answer.status, 2) << r.text;
        EXPECT_EQ(answer.text, r.text);
    }
}

// The sweep and materials commands: their options into the requests, and what they
// refuse.
TEST(CommandLine, SweepAndMaterialsTakeTheirOptionsOrRefuseThem) {
    using Arguments = std::vector<std::string_view>;
    // The range stays the text typed, "1:10:1"; the options not given stay empty.
    const CommandLineAnswer plain =
        answerCommandLine(Arguments{"sweep", "c.toml", "--fmma", "1:10:1"}, "", "");
    ASSERT_EQ(plain.action, Action::Sweep);
    ASSERT_TRUE(plain.sweep.has_value());
    EXPECT_EQ(plain.sweep->fileName, "c.toml");
    EXPECT_EQ(plain.sweep->fmma, "1:10:1");
    EXPECT_FALSE(plain.sweep->flux || plain.sweep->points || plain.sweep->plot);
    EXPECT_EQ(plain.sweep->format, batch::SweepFormat::Text);

    // Unlike the range, the number of points is converted here: "50" arrives as the integer 50.
    const CommandLineAnswer all =
        answerCommandLine(Arguments{"sweep", "-", "--flux=1e-4:1e-3", "--points", "50", "--format",
                                    "csv", "--plot", "out.svg"},
                          "", "");
    ASSERT_EQ(all.action, Action::Sweep);
    EXPECT_EQ(all.sweep->fileName, "-");
    EXPECT_EQ(all.sweep->flux, "1e-4:1e-3");
    EXPECT_EQ(all.sweep->points, 50);
    EXPECT_EQ(all.sweep->format, batch::SweepFormat::Csv);
    EXPECT_EQ(all.sweep->plot, "out.svg");
    EXPECT_EQ(answerCommandLine(Arguments{"sweep", "c", "--fmma", "1:2", "--points", "0"}, "", "")
                  .sweep->points,
              0)
        << "the range's own check refuses it, with the range in its words";

    // The file is an option for this command, whereas solve and sweep require theirs as a plain
    // argument.
    const CommandLineAnswer materials = answerCommandLine(
        Arguments{"materials", "--file", "c.toml", "--format", "json", "--plot", "m.svg"}, "", "");
    ASSERT_EQ(materials.action, Action::Materials);
    EXPECT_EQ(materials.materials->fileName, "c.toml");
    EXPECT_EQ(materials.materials->format, batch::ListingFormat::Json);
    EXPECT_EQ(materials.materials->plot, "m.svg");
    // Without a file the command is still accepted, and the empty file name is what tells the two
    // uses apart.
    const CommandLineAnswer catalogue = answerCommandLine(Arguments{"materials"}, "", "");
    ASSERT_EQ(catalogue.action, Action::Materials);
    EXPECT_FALSE(catalogue.materials->fileName || catalogue.materials->plot);
    EXPECT_EQ(catalogue.materials->format, batch::ListingFormat::Text);

    struct Refused {
        Arguments arguments;
        std::string text;
    };
    // A count that is no number, "many", is refused at this stage, although 0 was let through
    // above. Likewise "svg" is no row format, even though a picture may be asked for under a name
    // such as "out.svg".
    const Refused refused[] = {
        {{"sweep", "c.toml", "--fmma", "1:2:1", "--flux", "1:2:1"},
         "circuiti-magnetici: sweep: --fmma excludes --flux; see circuiti-magnetici sweep "
         "--help\n"},
        {{"sweep", "--fmma", "1:2:1"},
         "circuiti-magnetici: sweep: FILE is required; see circuiti-magnetici sweep --help\n"},
        {{"sweep", "c.toml", "--points", "many"},
         "circuiti-magnetici: sweep: Could not convert: --points = many; see "
         "circuiti-magnetici sweep --help\n"},
        {{"sweep", "c.toml", "--format", "svg"},
         "circuiti-magnetici: sweep: --format: svg not in {text,csv,json}; see "
         "circuiti-magnetici sweep --help\n"},
        {{"materials", "extra.toml"},
         "circuiti-magnetici: materials: The following argument was not expected: extra.toml; "
         "see circuiti-magnetici materials --help\n"},
    };
    for (const Refused& r : refused) {
        const CommandLineAnswer answer = answerCommandLine(r.arguments, "", "");
        EXPECT_EQ(answer.action, Action::Refuse) << r.text;
        EXPECT_EQ(answer.status, 2) << r.text;
        EXPECT_EQ(answer.text, r.text);
    }
}

// The index of the first line that starts with `start`, from `from` on, or the count.
std::size_t lineStarting(const std::vector<std::string>& lines, std::string_view start,
                         std::size_t from = 0) {
    while (from < lines.size() && !lines[from].starts_with(start)) ++from;
    return from;
}

// The usage as a user reads it on an 80-column terminal, no line filling the last column:
// what the program does, each option with its meaning, the keys, the piped use, and each
// exit status on a line of its own under its heading.
TEST(CommandLine, UsageTellsTheOptionsTheKeysThePipedUseAndEachExitStatus) {
    const std::string usage =
        answerCommandLine(std::vector<std::string_view>{"--help"}, "", "").text;
    const std::vector<std::string> lines = testing_support::rowsOf(usage);
    // The second line is read by its index further down.
    ASSERT_GE(lines.size(), 2u);
    for (const std::string& line : lines) {
        // Bytes can stand for columns here because the next check admits only printable ASCII, one
        // byte to a column.
        EXPECT_LE(line.size(), 79u) << line;
        for (char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "not plain ASCII: " << line;
    }
    EXPECT_NE(lines[1].find("magnetic circuit"), std::string::npos) << "what it does, at once";
    // If the heading is missing this is the count of lines; each search from there gives the count
    // again and the assertion in the loop fails.
    const std::size_t options = lineStarting(lines, "Options:");
    // The space after each name keeps a longer option with the same beginning from matching.
    for (std::string_view option : {"  --help ", "  --version ", "  --record FILE "}) {
        const std::size_t line = lineStarting(lines, option, options);
        ASSERT_LT(line, lines.size()) << option;
        // Looks past the option's own text for something other than a space, so an option listed
        // without a meaning fails.
        EXPECT_NE(lines[line].find_first_not_of(' ', option.size()), std::string::npos)
            << "a meaning beside " << option;
    }
    for (const char* key : {"Enter", "Backspace", "Esc", "Ins", "Ctrl+T", "Ctrl+C", "Ctrl+\\"})
        EXPECT_NE(usage.find(key), std::string::npos) << key;
    EXPECT_NE(usage.find("from a pipe or a file"), std::string::npos);
    std::size_t status = lineStarting(lines, "Exit status:");
    ASSERT_LT(status, lines.size());
    for (const char* code : {"  0  ", "  1  ", "  2  "}) {
        // Each search starts where the previous one ended, so the codes must come in the order 0,
        // 1, 2 below their heading. A code not found leaves the count of lines, and the later ones
        // then fail too.
        status = lineStarting(lines, code, status);
        EXPECT_LT(status, lines.size()) << "exit status" << code;
    }
    EXPECT_NE(usage.find("before the session's end"), std::string::npos);
}

using Ran = testing_support::CommandRan;

// The real program with one argument, its standard input at its end, its standard output
// a pipe or the file `output`.
Ran runWith(const char* argument, const char* output = nullptr) {
    // With /dev/null as its input, a run that asked for an answer would meet the end of input at
    // once instead of waiting for a key.
    return testing_support::runCommand(CIRCUITI_PROGRAM, {argument}, "/dev/null", output);
}

// Checks both streams where it matters: a version leaves standard error empty, and a refusal
// leaves standard output empty, so a caller reading the output never takes a complaint for a
// result.
TEST(CommandLine, TheProgramPrintsOnTheRightStreamWithTheRightStatus) {
    const Ran version = runWith("--version");
    EXPECT_EQ(version.status, 0);
    const std::vector<std::string> versionLines = testing_support::rowsOf(version.out);
    ASSERT_EQ(versionLines.size(), 2u) << version.out;
    EXPECT_EQ(versionLines[0].rfind("circuiti-magnetici ", 0), 0u) << version.out;
    EXPECT_EQ(versionLines[1].rfind("Copyright (C) ", 0), 0u) << version.out;
    EXPECT_EQ(version.err, "");

    const Ran help = runWith("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: circuiti-magnetici", 0), 0u) << help.out;
    // The escape byte begins the control sequences of a terminal, so its absence shows that plain
    // text was written.
    EXPECT_EQ(help.out.find('\x1b'), std::string::npos) << "no screen drawn";

    const Ran wrong = runWith("--colour");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err,
              "circuiti-magnetici: unknown argument '--colour'; see circuiti-magnetici --help\n");
}

// A usage or version that could not be written is not a success.
TEST(CommandLine, AFullOutputEndsWithStatusOneAndOneLineOnStandardError) {
    for (const char* argument : {"--help", "--version"}) {
        // On Linux /dev/full opens normally but fails each write as if the disk were full, so the
        // failure comes at writing and not at opening. The status is then 1, distinct from the 2
        // of a refused argument.
        const Ran ran = runWith(argument, "/dev/full");
        EXPECT_EQ(ran.status, 1) << argument;
        EXPECT_EQ(ran.err.rfind("circuiti-magnetici: ", 0), 0u) << ran.err;
        // One line feed in all, together with the check that the text ends in one, means exactly
        // one complete line.
        EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
        EXPECT_TRUE(ran.err.ends_with('\n')) << ran.err;
    }
}

}  // namespace
}  // namespace app
