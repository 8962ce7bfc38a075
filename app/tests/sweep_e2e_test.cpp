// The real program's sweep and materials commands: their formats, their pictures, what
// goes to which stream, and the exit statuses.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "testing/command_run.h"
#include "testing/output_text.h"
#include "testing/temporary_directory.h"

namespace app {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using Ran = testing_support::CommandRan;
using testing_support::fileText;
using testing_support::rowsOf;

// The empty default input gives a command that reads standard input an end of file at once, so it
// cannot wait for keys. The tests that need another standard output call runCommand themselves
// with a fourth argument.
Ran run(std::vector<std::string> arguments, const std::string& input = "/dev/null") {
    return testing_support::runCommand(CIRCUITI_PROGRAM, std::move(arguments), input);
}

std::string example(const char* name) {
    return std::string(CIRCUITI_EXAMPLES) + "/" + name;
}

TEST(SweepCommand, GivesARowAPointInEachFormat) {
    const std::string ring = example("ring-with-air-gap.toml");
    // Both ends of the range count: (1000 - 100) / 100 + 1 = 10 points, and the header makes 11
    // rows. The size is asserted, not just expected, because rows[10] is read below.
    const Ran csv = run({"sweep", ring, "--fmma", "100:1000:100", "--format", "csv"});
    EXPECT_EQ(csv.status, 0);
    EXPECT_EQ(csv.err, "");
    const std::vector<std::string> rows = rowsOf(csv.out);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0], "FMMA (ampere-turns),flux (Wb),B1 (T),H1 (A/m),B2 (T),H2 (A/m),solution");
    // 100 lies below 110.7179, the least FMMA this ring has a solution for. The flux and the B and
    // H of both columns stay empty, five cells in all, and the reason fills the last one, so the
    // row keeps the header's seven columns. One such point among solved ones still leaves status
    // 0.
    EXPECT_EQ(rows[1], "100,,,,,,no solution: FMMA outside the feasible range");
    EXPECT_THAT(rows[10], StartsWith("1000,"));

    // Each point as solve finds it.
    const Ran json =
        run({"sweep", ring, "--fmma", "100:1000", "--points", "10", "--format", "json"});
    // Stop here on a failure: parse throws on text that is not JSON.
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json sweep = nlohmann::json::parse(json.out);
    // The same ten points, asked by their number instead of a step: 900 / 9 = 100 apart, so index
    // 9 is FMMA 1000. The size is asserted because indexing a const JSON array past its end is
    // undefined.
    ASSERT_EQ(sweep["points"].size(), 10u);
    const Ran solved = run({"solve", ring, "--fmma", "1000", "--format", "json"});
    const nlohmann::json solution = nlohmann::json::parse(solved.out);
    EXPECT_EQ(sweep["points"][9]["flux"], solution["flux"]);
    EXPECT_EQ(sweep["points"][9]["columns"][0]["B"], solution["columns"][0]["B"]);
    // "1000," is five characters, so substr(5) starts at the flux and stod stops at the next
    // comma. The comparison is exact: the CSV has to write enough digits to read back the very
    // same double.
    EXPECT_EQ(std::stod(rowsOf(csv.out)[10].substr(5)), solution["flux"].get<double>());

    // Six points after two heading rows make the eight rows. These decimals have no exact binary
    // form, so the count also shows that rounding does not lose the end point 6e-4.
    const Ran text = run({"sweep", ring, "--flux", "1e-4:6e-4:1e-4"});
    EXPECT_EQ(text.status, 0);
    const std::vector<std::string> table = rowsOf(text.out);
    ASSERT_EQ(table.size(), 8u);
    EXPECT_THAT(table[0], StartsWith("          FMMA          flux"));
    // Row 2 is the first point; the others must be as wide as it is, or the columns would not line
    // up.
    for (std::size_t i = 3; i < table.size(); ++i) EXPECT_EQ(table[i].size(), table[2].size());
}

TEST(SweepCommand, EndsWithOneWhenNoPointHasASolution) {
    // The points go 1, 11, 21 and on, none above 100, so all are below the 110.7179 where
    // solutions begin. That is a result and not a refusal: status 1, the table and the feasible
    // range on standard output, nothing on standard error.
    const Ran none = run({"sweep", example("ring-with-air-gap.toml"), "--fmma", "1:100:10"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "");
    EXPECT_THAT(none.out, HasSubstr("no solution"));
    EXPECT_THAT(none.out, HasSubstr("the FMMA values with a solution: 110.7179 to 151594.7"));
}

TEST(SweepCommand, DrawsItsPictureWholeReplacingTheOldOne) {
    testing_support::TemporaryDirectory directory;
    ASSERT_TRUE(directory.made());
    const std::string picture = directory.pathOf("ring.svg");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program runs.
    std::ofstream(picture) << "an older picture";
    const Ran drawn = run({"sweep", example("own-material.toml"), "--fmma", "50:1500:25",
                           "--format", "csv", "--plot", picture});
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    const std::string svg = fileText(picture);
    // The beginning and the end are both checked: together they show that nothing of the old text
    // stands before the new picture and that the picture was not cut short.
    EXPECT_THAT(svg, StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
    EXPECT_THAT(svg, EndsWith("</svg>\n"));
    EXPECT_THAT(svg, HasSubstr("Characteristic of " + example("own-material.toml")));
    EXPECT_THAT(svg, HasSubstr("class=\"knee\""));

    const Ran materials = run({"materials", "--file", example("own-material.toml"), "--plot",
                               directory.pathOf("materials.svg")});
    EXPECT_EQ(materials.status, 0) << materials.err;
    EXPECT_THAT(fileText(directory.pathOf("materials.svg")), HasSubstr("M270-35A"));
}

// Starts the program with `arguments`, its standard output `output` (else /dev/null);
// `before` runs in the child first. Gives its pid.
template <typename Before>
pid_t start(const std::vector<std::string>& arguments, Before before, int output = -1) {
    // The caller has to wait for the pid given back; nothing here does so.
    const pid_t child = ::fork();
    // The child either becomes the program or leaves by _exit with 127, the shell's status for a
    // command it cannot run. It never returns into the test, and _exit skips the exit handlers and
    // stream buffers copied from the parent.
    if (child == 0) {
        // Run between fork and exec, so whatever it changes (signal actions, limits, open
        // descriptors) touches the child alone and is still in force when the program starts.
        before();
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(output >= 0 ? output : null, 1);
        ::dup2(null, 2);
        // execv takes pointers to non-const characters but does not write through them, hence the
        // casts. The pointers lead into `arguments`, which outlives the call, and the list must
        // end with a null pointer.
        std::vector<char*> argv{const_cast<char*>(CIRCUITI_PROGRAM)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(CIRCUITI_PROGRAM, argv.data());
        ::_exit(127);
    }
    return child;
}

// Hidden files are listed too, so a temporary file left behind shows up whatever its name. The
// order is unspecified, which does not matter to callers that expect a single name.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// An interrupt while the sweep computes, or a file that cannot grow (a full disk), leaves
// the old picture as it was, and no part of a new one beside it.
TEST(SweepCommand, AnInterruptOrAFullDiskLeavesTheOldPicture) {
    testing_support::TemporaryDirectory directory;
    ASSERT_TRUE(directory.made());
    const std::string picture = directory.pathOf("ring.svg");
    std::ofstream(picture) << "the old picture";
    // The interrupt comes once the first rows are out, while the million points are
    // solved: the rows fill the pipe, which this test does not read further.
    const std::vector<std::string> longSweep = {"sweep",    example("ten-columns.toml"),
                                                "--fmma",   "2900:4200",
                                                "--points", "1000000",
                                                "--format", "csv",
                                                "--plot",   picture};
    int rows[2];
    ASSERT_EQ(::pipe(rows), 0);
    // Each process closes the end of the pipe it does not use. With the parent's copy of the write
    // end closed too, a program that dies early hangs up the pipe and ends the poll below, instead
    // of leaving it to wait out its time.
    const pid_t interrupted = start(
        longSweep, [&] { ::close(rows[0]); }, rows[1]);
    ::close(rows[1]);
    // poll reports the first bytes without taking them out. A million CSV rows are far more than a
    // pipe holds, so the program is still blocked or computing when the signal comes, not
    // finished.
    pollfd firstRows{rows[0], POLLIN, 0};
    EXPECT_EQ(::poll(&firstRows, 1, 10'000), 1) << "no row within 10 s";
    ::kill(interrupted, SIGINT);
    int status = 0;
    ::waitpid(interrupted, &status, 0);
    ::close(rows[0]);
    // The program must die of the signal itself, not exit with a status of its own: only then can
    // a shell or script that started it tell that it was interrupted.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    EXPECT_EQ(fileText(picture), "the old picture");
    // The folder holds the old picture and nothing else, so no partly written file has stayed
    // behind.
    EXPECT_EQ(namesIn(directory.path().string()), std::vector<std::string>{"ring.svg"});

    // The picture's few kilobytes beyond what a file may hold: the write fails at the end.
    const std::vector<std::string> shortSweep = {
        "sweep", example("ring-with-air-gap.toml"), "--fmma", "200:2000:100", "--plot", picture};
    // Growing a file past the limit raises SIGXFSZ, which kills a process by default. Ignored, it
    // lets the write fail with an error the program can report, as on a full disk; an ignored
    // signal stays ignored across execv.
    const pid_t full = start(shortSweep, [] {
        ::signal(SIGXFSZ, SIG_IGN);
        // At most 1000 bytes for a file the child writes, less than the picture needs. Standard
        // output is /dev/null here, which the limit does not touch, so only the picture can fail.
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    ::waitpid(full, &status, 0);
    // WEXITSTATUS has a meaning only for a process that exited; one killed by a signal stops the
    // test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "a failed write, as for the dialogue's screen";
    EXPECT_EQ(fileText(picture), "the old picture");
    EXPECT_EQ(namesIn(directory.path().string()), std::vector<std::string>{"ring.svg"});
}

TEST(MaterialsCommand, ListsTheCatalogueAndAFilesOwnMaterials) {
    const Ran text = run({"materials"});
    EXPECT_EQ(text.status, 0);
    EXPECT_THAT(text.out, StartsWith("1  FERRO FUCINATO: admissible induction 0.1 to 2.5 T\n"));
    // The dash makes the command read the circuit from standard input, which is the example file.
    const Ran csv =
        run({"materials", "--format", "csv", "--file", "-"}, example("own-material.toml"));
    EXPECT_EQ(csv.status, 0) << csv.err;
    // The file's own material comes after the catalogue's, and its first cell is empty: it has no
    // number in the menu.
    EXPECT_EQ(rowsOf(csv.out).back(), ",M270-35A,0.2,1.7,1.7,5300");
    const Ran json = run({"materials", "--format", "json"});
    // Without --file only the catalogue's seven materials are listed.
    EXPECT_EQ(nlohmann::json::parse(json.out).size(), 7u);
}

TEST(SolveCommand, SolvesAFileWithAMaterialOfItsOwnButNotByTheDialoguesSearch) {
    const Ran solved = run({"solve", example("own-material.toml"), "--format", "json"});
    ASSERT_EQ(solved.status, 0) << solved.err;
    const nlohmann::json solution = nlohmann::json::parse(solved.out);
    EXPECT_EQ(solution["columns"][0]["material"], "M270-35A");
    // 1.333 T lies between the points 1.3 T (210 A/m) and 1.5 T (850 A/m).
    const double B = solution["columns"][0]["B"];
    // Linear between the two points: the slope is (850 - 210) / (1.5 - 1.3) = 640 / 0.2 = 3200 A/m
    // per T, so 1.333 T gives 210 + 0.033 * 3200 = 315.6 A/m. The expected H is worked out from
    // the reported B, and holds only while B stays between 1.3 and 1.5 T.
    EXPECT_NEAR(solution["columns"][0]["H"].get<double>(), 210 + (B - 1.3) / 0.2 * 640, 1e-9);
    // --start asks for the dialogue's search, which knows only the materials of its menu, so the
    // circuit solved exactly above is refused here.
    const Ran search = run({"solve", example("own-material.toml"), "--start", "1:1.3"});
    EXPECT_EQ(search.status, 2);
    EXPECT_EQ(search.out, "");
    EXPECT_THAT(search.err,
                HasSubstr("column 1 (M270-35A) is of no material of the dialogue's menu"));
}

// Every refusal is one line on standard error, status 2 and nothing on standard output:
// no row is computed for a sweep whose picture could not be written.
TEST(SweepCommand, RefusesEachBadInputInOneLineBeforeComputing) {
    testing_support::TemporaryDirectory directory;
    ASSERT_TRUE(directory.made());
    const std::string faulty = directory.pathOf("faulty.toml");
    std::ofstream(faulty) << "[[material]]\nname = \"SOFT\"\nB = [0.1, 0.1]\nH = [1, 2]\n"
                             "[[column]]\nmaterial = \"SOFT\"\nL = 1\nS = 1\n";
    const std::string ring = example("ring-with-air-gap.toml");
    ::mkdir(directory.pathOf("folder.svg").c_str(), 0755);
    // A picture asked at the path of the circuit file itself, or of a link to it.
    const std::string circuit = directory.pathOf("circuit.toml");
    // A copy, because cases below name this file as the picture to write, and the example itself
    // must not be at stake.
    std::filesystem::copy_file(ring, circuit);
    // The link's target is relative to the link's own folder, so circuit.svg leads to the copy
    // beside it. The two paths differ as text and still are one file.
    ASSERT_EQ(::symlink("circuit.toml", directory.pathOf("circuit.svg").c_str()), 0);
    struct Case {
        std::vector<std::string> arguments;
        std::string err;  // its start
    };
    // The cases cover ranges, options, circuit files and picture paths. 1:2000000:1 asks for two
    // million points and --points 1000001 for one too many; exactly 1000000 is accepted, as the
    // interrupted sweep shows. Files cannot be created in /proc even by root, so that case does
    // not depend on who runs the tests.
    const Case cases[] = {
        {{"sweep", ring, "--fmma", "100:10:1"},
         "circuiti-magnetici: --fmma 100:10:1: TO must not be below FROM"},
        {{"sweep", ring, "--fmma", "10:100:0"}, "circuiti-magnetici: --fmma 10:100:0: STEP must"},
        {{"sweep", ring, "--fmma", "10:100:-5"}, "circuiti-magnetici: --fmma 10:100:-5: STEP"},
        {{"sweep", ring, "--fmma", "10:inf:5"}, "circuiti-magnetici: --fmma 10:inf:5: TO must be"},
        {{"sweep", ring, "--flux", "nan:1:1"}, "circuiti-magnetici: --flux nan:1:1: FROM must"},
        {{"sweep", ring, "--fmma", "1:2000000:1"},
         "circuiti-magnetici: --fmma 1:2000000:1: a "
         "sweep has at most 1000000 points"},
        {{"sweep", ring, "--fmma", "1:2", "--points", "1000001"}, "circuiti-magnetici: --fmma"},
        {{"sweep", ring, "--fmma", "1:2", "--points", "x"}, "circuiti-magnetici: sweep: "},
        {{"sweep", ring, "--fmma", "0:100:1"}, "circuiti-magnetici: --fmma 0:100:1: FROM must"},
        {{"sweep", ring}, "circuiti-magnetici: sweep: give one range"},
        {{"sweep", ring, "--fmma", "1:2:1", "--flux", "1:2:1"}, "circuiti-magnetici: sweep: "},
        {{"sweep", ring, "--fmma", "1:2:1", "--format", "xml"}, "circuiti-magnetici: sweep: "},
        {{"sweep", "missing.toml", "--fmma", "1:2:1"},
         "circuiti-magnetici: cannot open missing.toml: No such file"},
        {{"sweep", faulty, "--fmma", "1:2:1"},
         faulty + ":3:11: B[2] = 0.1 is not above B[1] = 0.1"},
        {{"sweep", ring, "--fmma", "100:1000:1", "--plot", directory.pathOf("no/such.svg")},
         "circuiti-magnetici: cannot write " + directory.pathOf("no/such.svg") +
             ": No such file or directory"},
        {{"sweep", ring, "--fmma", "100:1000:1", "--plot", directory.pathOf("folder.svg")},
         "circuiti-magnetici: cannot write " + directory.pathOf("folder.svg") + ": it is a folder"},
        {{"materials", "--plot", "/proc/materials.svg"},
         "circuiti-magnetici: cannot write /proc/materials.svg: "},
        {{"materials", "--file", faulty}, faulty + ":3:11: B[2] = 0.1"},
        {{"sweep", circuit, "--fmma", "100:1000:1", "--plot", circuit},
         "circuiti-magnetici: cannot write " + circuit + ": it is the circuit file being read"},
        {{"sweep", circuit, "--fmma", "100:1000:1", "--plot", directory.pathOf("circuit.svg")},
         "circuiti-magnetici: cannot write " + directory.pathOf("circuit.svg") +
             ": it is the circuit file being read"},
        {{"materials", "--file", circuit, "--plot", circuit},
         "circuiti-magnetici: cannot write " + circuit + ": it is the circuit file being read"},
        {{"materials", "--format", "yaml"}, "circuiti-magnetici: materials: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments.back());
        const Ran ran = run(c.arguments);
        EXPECT_EQ(ran.status, 2);
        EXPECT_EQ(ran.out, "");
        EXPECT_THAT(ran.err, StartsWith(c.err));
        // The first newline is also the last character, so there is exactly one line. With an
        // empty text both sides would be npos and agree; the check of the start above is what
        // catches that.
        EXPECT_EQ(ran.err.find('\n'), ran.err.size() - 1) << ran.err;
    }
    EXPECT_EQ(fileText(circuit), fileText(ring)) << "the circuit file as it was";
    // Here the program gets the circuit only as its open standard input, with no path to compare
    // with the one given to --plot, and still has to see that they are the same file.
    const Ran piped = testing_support::runCommand(
        CIRCUITI_PROGRAM, {"sweep", "-", "--fmma", "100:1000:1", "--plot", circuit}, circuit);
    EXPECT_EQ(piped.status, 2);
    EXPECT_EQ(piped.err, "circuiti-magnetici: cannot write " + circuit +
                             ": it is the circuit file being read\n")
        << "the circuit file on standard input";
    EXPECT_EQ(fileText(circuit), fileText(ring));
}

// The README's sweep is what the program writes now.
TEST(SweepCommand, TheReadmeShowsWhatTheSweepWrites) {
    const std::string readme = fileText(CIRCUITI_README);
    // Searched for letter by letter, with the README's indent and prompt: a change of the command
    // there has to be made here too.
    const std::string command =
        "    $ ./build/bin/circuiti-magnetici sweep examples/ring-with-air-gap.toml --fmma "
        "500:2000:500\n";
    const std::size_t at = readme.find(command);
    ASSERT_NE(at, std::string::npos) << "the README shows the sweep";
    std::string shown;
    // The output shown is the run of lines indented by four spaces after the command; the first
    // line without that indent, a blank one included, ends it. The indent is removed and the
    // newline put back, to compare with the raw output.
    for (const std::string& line : rowsOf(readme.substr(at + command.size()))) {
        if (!line.starts_with("    ")) break;
        shown += line.substr(4) + "\n";
    }
    const Ran ran = run({"sweep", example("ring-with-air-gap.toml"), "--fmma", "500:2000:500"});
    EXPECT_EQ(ran.status, 0);
    // The README names the example by a relative path and the test by another, so the two can
    // agree only as long as the table does not mention the file.
    EXPECT_EQ(shown, ran.out);
}

// Output that cannot be written ends the command with status 1 and one line that says
// why, as a screen or a transcript that cannot be written ends the dialogue.
TEST(SweepCommand, AnOutputThatCannotBeWrittenEndsWithStatusOne) {
    // The second sweep has no solution at any point and would end with status 1 anyway; for it the
    // error line is what shows that the failed write was noticed.
    const std::vector<std::string> commands[] = {
        {"sweep", example("ring-with-air-gap.toml"), "--fmma", "100:2000:100"},
        {"sweep", example("ring-with-air-gap.toml"), "--fmma", "1:100:10"},
        {"materials", "--format", "csv"},
    };
    for (const std::vector<std::string>& arguments : commands) {
        SCOPED_TRACE(arguments.back());
        // Every write to /dev/full fails with "no space left on device", the reason the message
        // must carry.
        const Ran ran =
            testing_support::runCommand(CIRCUITI_PROGRAM, arguments, "/dev/null", "/dev/full");
        EXPECT_EQ(ran.status, 1);
        EXPECT_EQ(ran.err,
                  "circuiti-magnetici: cannot write to standard output: No space left on device\n");
    }
}

TEST(SweepCommand, HasAHelpOfItsOwn) {
    for (const char* command : {"sweep", "materials"}) {
        const Ran help = run({command, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_THAT(help.out, HasSubstr(std::string("\nUsage: circuiti-magnetici ") + command));
        EXPECT_THAT(help.out, HasSubstr("--plot"));
        EXPECT_THAT(help.out, HasSubstr("Exit status: 0 "));
        // A full stop and one newline end the text, so a second newline would fail.
        EXPECT_THAT(help.out, EndsWith(".\n")) << "no blank line after the help";
        // 79 characters at most, so that no line wraps on a terminal of 80 columns.
        for (const std::string& line : rowsOf(help.out))
            EXPECT_LE(line.size(), 79u) << command << ": " << line;
    }
}

}  // namespace
}  // namespace app
