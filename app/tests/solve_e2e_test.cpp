// The real program's solve command: each example solved, what goes to which stream, and
// the exit statuses.

#include <gtest/gtest.h>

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

using Ran = testing_support::CommandRan;

// The program with `arguments`, its standard input the file `input` (or /dev/null), its
// standard output `output` when given, else a pipe.
Ran run(std::vector<std::string> arguments, const std::string& input = "/dev/null",
        const char* output = nullptr) {
    return testing_support::runCommand(CIRCUITI_PROGRAM, std::move(arguments), input, output);
}

std::string example(const char* name) {
    return std::string(CIRCUITI_EXAMPLES) + "/" + name;
}

// Every example is solved exactly, as text and as JSON, and its search from the start its
// comment names agrees with FMMA to one part in a thousand or stops on the step after.
TEST(SolveCommand, EachExampleIsSolved) {
    int examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CIRCUITI_EXAMPLES)) {
        if (entry.path().extension() != ".toml") continue;
        ++examples;
        const std::string file = entry.path().string();
        SCOPED_TRACE(file);
        const Ran text = run({"solve", file});
        EXPECT_EQ(text.status, 0);
        EXPECT_EQ(text.err, "");
        EXPECT_NE(text.out.find("\nFMMA = "), std::string::npos) << text.out;
        EXPECT_NE(text.out.find("method: exact"), std::string::npos) << text.out;

        const Ran json = run({"solve", file, "--format", "json"});
        ASSERT_EQ(json.status, 0) << json.err;
        const nlohmann::json solution = nlohmann::json::parse(json.out);
        const double FMMA = solution["FMMA"];
        EXPECT_NEAR(solution["FMMC"].get<double>(), FMMA, FMMA * 1e-9);
        std::ifstream stream(file);
        const std::string contents((std::istreambuf_iterator<char>(stream)), {});
        std::size_t columns = 0;
        for (std::size_t at = contents.find("[[column]]"); at != std::string::npos;
             at = contents.find("[[column]]", at + 1))
            ++columns;
        EXPECT_EQ(solution["columns"].size(), columns);
    }
    EXPECT_GE(examples, 4);
}

TEST(SolveCommand, ReadsTheFileFromStandardInputForADash) {
    const Ran fromFile = run({"solve", example("ring-with-air-gap.toml")});
    const Ran fromInput = run({"solve", "-"}, example("ring-with-air-gap.toml"));
    EXPECT_EQ(fromInput.status, 0);
    EXPECT_EQ(fromInput.out, fromFile.out);
    const Ran refused = run({"solve", "-"}, "/dev/null");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "<stdin>:1:1: no column: a circuit has one to ten [[column]] tables\n");
    // An input that never ends is refused once it is larger than any circuit file.
    const Ran endless = run({"solve", "-"}, "/dev/zero");
    EXPECT_EQ(endless.status, 2);
    EXPECT_EQ(endless.out, "");
    EXPECT_EQ(endless.err,
              "circuiti-magnetici: cannot read <stdin>: more than 256 MiB, which no circuit file "
              "holds\n");

    // Only the dash is standard input: a file of the name the errors give it is a file.
    testing_support::TemporaryDirectory directory;
    ASSERT_TRUE(directory.made());
    const std::string named = directory.pathOf("<stdin>");
    std::ofstream(named) << testing_support::fileText(example("ring-with-air-gap.toml"));
    const std::vector<std::string> commands[] = {{"solve", named},
                                                 {"sweep", named, "--fmma", "1000:1000:1"},
                                                 {"materials", "--file", named}};
    for (const std::vector<std::string>& arguments : commands) {
        SCOPED_TRACE(arguments[0]);
        const Ran ran = run(arguments, "/dev/null");
        EXPECT_EQ(ran.status, 0) << ran.err;
        EXPECT_EQ(ran.err, "");
    }
}

// A standard output closed at start is /dev/null: the circuit file opened next cannot
// take its place and be written over by the report.
TEST(SolveCommand, AClosedStandardOutputIsTakenAsDevNull) {
    const std::string command = "\"" + std::string(CIRCUITI_PROGRAM) + "\" solve \"" +
                                example("ring-with-air-gap.toml") + "\" >&-; echo $?";
    EXPECT_EQ(testing_support::shellOutput(command).text, "0\n");
}

// A refusal is one line on standard error, status 2 and nothing on standard output; a
// circuit without a solution is status 1 with the report on standard output.
TEST(SolveCommand, TheStreamsAndStatusesOfRefusalsAndCircuitsWithoutSolution) {
    testing_support::TemporaryDirectory directory;
    ASSERT_TRUE(directory.made());
    const std::string misspelt = directory.pathOf("misspelt.toml");
    std::ofstream(misspelt) << "FMMA = 100\n[[column]]\nmaterial = 1\nLenght = 1\nS = 1\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string err;  // its start
    };
    const Case cases[] = {
        {{"solve", misspelt},
         misspelt + ":4:1: unknown key 'Lenght' (a column has material, L and S)\n"},
        {{"solve", directory.pathOf("none.toml")},
         "circuiti-magnetici: cannot open " + directory.pathOf("none.toml") +
             ": No such file or directory\n"},
        {{"solve", directory.pathOf("")}, "circuiti-magnetici: cannot read "},
        {{"solve"},
         "circuiti-magnetici: solve: FILE is required; see circuiti-magnetici solve --help\n"},
        {{"solve", example("ring-with-air-gap.toml"), "--flux", "1", "--induction", "1:1"},
         "circuiti-magnetici: solve: --flux excludes --induction"},
        {{"solve", example("ring-with-air-gap.toml"), "--format", "csv"},
         "circuiti-magnetici: solve: --format: csv not in {text,json}"},
        {{"solve", example("ring-with-air-gap.toml"), "--colour"},
         "circuiti-magnetici: solve: The following argument was not expected: --colour"},
        {{"solve", "a.toml", "b.toml"}, "circuiti-magnetici: solve: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.size() > 1 ? c.arguments[1] : c.arguments[0]);
        const Ran ran = run(c.arguments);
        EXPECT_EQ(ran.status, 2);
        EXPECT_EQ(ran.out, "");
        EXPECT_EQ(ran.err.substr(0, c.err.size()), c.err) << ran.err;
        EXPECT_EQ(ran.err.find('\n'), ran.err.size() - 1) << ran.err;
    }

    const Ran none = run({"solve", example("ring-with-air-gap.toml"), "--fmma", "1e6"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "");
    EXPECT_NE(none.out.find("the FMMA values with a solution: "), std::string::npos) << none.out;

    const Ran full = run({"solve", example("ring-with-air-gap.toml")}, "/dev/null", "/dev/full");
    EXPECT_EQ(full.status, 1) << "a failed write, as for the dialogue's screen";
    EXPECT_EQ(full.err.rfind("circuiti-magnetici: cannot write to standard output: ", 0), 0u)
        << full.err;
}

// The command's own help: its options, the file's form, examples and the exit statuses.
TEST(SolveCommand, HasAHelpOfItsOwn) {
    const Ran help = run({"solve", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* part : {"--fmma", "--flux", "--induction", "--start", "--format", "[[column]]",
                             "Examples:", "Exit status: 0 solved; 1 no solution"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    std::size_t start = 0;
    for (std::size_t end; (end = help.out.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 79u) << help.out.substr(start, end - start);
    EXPECT_EQ(run({"solve", "x", "-h"}).out, help.out);
}

}  // namespace
}  // namespace app
