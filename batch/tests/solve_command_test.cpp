/*
 * Drives solveCommand in-process with a request and the text of a circuit file, then checks the
 * status, standard output and standard error it hands back. A request without an option asks for
 * the exact flux, --flux or --induction for the direct problem, and --start for the dialogue's
 * trial search. Status 0 goes with a solution and 1 with an answer that there is none, both told
 * on standard output, while 2 goes with refused input, told on standard error alone. The helpers
 * build requests and parse JSON, and the tables of cases run through one loop per test. No state
 * passes from one test to the next.
 */
#include "batch/solve_command.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace batch {
namespace {

using Json = nlohmann::json;

// The steel limits this circuit: 0.1 to 2.5 T over 4e-4 m² gives fluxes from about 4e-5 to 1e-3
// Wb, and the tests below work out their limits from these numbers. The comment and FMMA lines
// come before the first [[column]], which lets a test cut them off together.
const std::string RING = R"(# cast-steel ring with a 1 mm air gap
FMMA = 1000
[[column]]
material = "ACCIAIO FUSO"
L = 0.499
S = 4e-4
[[column]]
material = 7
L = 0.001
S = 4e-4
)";

// Plain sheet steel and an air gap of the same section, for an FMMA the caller gives.
std::string sheetAndGap(const std::string& FMMA) {
    // FMMA goes into the text as given, so the caller decides its exact digits and no conversion
    // to a double and back can change them.
    return "FMMA = " + FMMA +
           "\n[[column]]\nmaterial = 4\nL = 1\nS = 0.01\n"
           "[[column]]\nmaterial = 7\nL = 0.001\nS = 0.01\n";
}

// Options go in as text, as on a command line, so solveCommand does the parsing and the tests can
// hand it malformed numbers.
SolveRequest request(std::vector<std::pair<std::string, std::string>> options = {}) {
    SolveRequest r;
    // The name is only a label here, since the contents are passed separately. It is the prefix of
    // the expected messages about the file, such as ring.toml:4:5.
    r.fileName = "ring.toml";
    // An option named twice keeps its last value, and a name not in this list is dropped without a
    // failure, so a new option needs its own line here before a test can use it.
    for (const auto& [option, value] : options) {
        if (option == "--fmma") r.fmma = value;
        if (option == "--flux") r.flux = value;
        if (option == "--induction") r.induction = value;
        if (option == "--start") r.start = value;
        // The value is not looked at: any --format selects JSON. The text form is what a request
        // has when the option is left out.
        if (option == "--format") r.format = OutputFormat::Json;
    }
    return r;
}

// Output that is empty or malformed makes parse throw, which fails the calling test at once. Use
// it only where JSON was asked for and status 2 is not expected.
Json jsonOf(const CommandOutcome& outcome) {
    return Json::parse(outcome.out);
}

// One bad input: the options and file that cause it, and the message that must come back. The name
// in what only labels a failure.
struct Refused {
    const char* what;
    std::vector<std::pair<std::string, std::string>> options;
    std::string file;
    // An expected text that ends in a newline pins the whole message, because nothing may follow
    // that newline. One without it leaves the wording after the prefix free.
    std::string line;  // the start of the one line on standard error
};

// Every refusal: status 2, one line on standard error, nothing on standard output.
TEST(SolveCommand, EveryBadInputIsOneLineWithStatusTwoAndNothingElse) {
    const std::string noFmma = RING.substr(RING.find("[[column]]"));
    // Positions are line and column, both counted from 1. For a bad value they point at the value
    // and not the key: in "L = -0.5" on the fourth line that is 4:5. A missing key has no place of
    // its own, so a column without S is reported at its [[column]] header, 2:1. Messages about
    // options start with the program's name instead of the file's.
    const Refused cases[] = {
        {"not TOML", {}, "FMMA = [1,\n", "ring.toml:1:12: not a TOML file: "},
        {"a misspelt key",
         {},
         "FMMA = 1\n[[column]]\nmaterial = 1\nLenght = 1\nS = 1\n",
         "ring.toml:4:1: unknown key 'Lenght'"},
        {"no S",
         {},
         "FMMA = 1\n[[column]]\nmaterial = 1\nL = 1\n",
         "ring.toml:2:1: column 1 has no section S"},
        {"L not positive",
         {},
         "FMMA = 1\n[[column]]\nmaterial = 1\nL = -0.5\nS = 1\n",
         "ring.toml:4:5: L must be a positive finite number, not -0.5"},
        {"an unknown material",
         {},
         "FMMA = 1\n[[column]]\nmaterial = \"ACCIAO FUSO\"\nL = 1\nS = 1\n",
         "ring.toml:3:12: unknown material \"ACCIAO FUSO\""},
        {"FMMA not positive",
         {},
         "FMMA = -1e3\n" + noFmma,
         "ring.toml:1:8: FMMA must be a positive finite number, not -1000"},
        {"FMMA below the smallest double, which reads as 0",
         {},
         "FMMA = 1e-400\n" + noFmma,
         "ring.toml:1:8: FMMA 1e-400 is beyond the range of a double, 2.2250738585072014e-308 to "
         "1.7976931348623157e+308\n"},
        {"L below the smallest normal double",
         {},
         "FMMA = 1\n[[column]]\nmaterial = 1\nL = 1e-320\nS = 1\n",
         "ring.toml:4:5: L 1e-320 is beyond the range of a double"},
        {"no column", {}, "FMMA = 1\n", "ring.toml:1:1: no column"},
        {"no FMMA at all", {}, noFmma, "ring.toml: no FMMA: give it in the file or with --fmma"},
        {"--flux with --induction",
         {{"--flux", "1"}, {"--induction", "1:1"}},
         RING,
         "circuiti-magnetici: solve: --flux, --induction and --start exclude each other"},
        {"--fmma with --flux",
         {{"--fmma", "1"}, {"--flux", "1"}},
         RING,
         "circuiti-magnetici: solve: --fmma has no use with --flux"},
        {"--fmma not a number",
         {{"--fmma", "12a"}},
         RING,
         "circuiti-magnetici: --fmma 12a: must be a positive finite number"},
        {"--fmma zero",
         {{"--fmma", "0"}},
         RING,
         "circuiti-magnetici: --fmma 0: must be a positive finite number"},
        {"--fmma below the smallest double",
         {{"--fmma", "1e-400"}},
         RING,
         "circuiti-magnetici: --fmma 1e-400: beyond the range of a double, "
         "2.2250738585072014e-308 to 1.7976931348623157e+308\n"},
        {"--induction beyond the largest double",
         {{"--induction", "1:1e400"}},
         RING,
         "circuiti-magnetici: --induction 1:1e400: the induction is beyond the range of a double"},
        {"--flux infinite",
         {{"--flux", "inf"}},
         RING,
         "circuiti-magnetici: --flux inf: must be a positive finite number"},
        {"--induction without a column",
         {{"--induction", "1.2"}},
         RING,
         "circuiti-magnetici: --induction 1.2: give a column and an induction, as 1:1.5"},
        {"--induction in column 3 of 2",
         {{"--induction", "3:1.2"}},
         RING,
         "circuiti-magnetici: --induction 3:1.2: the column must be a number from 1 to 2"},
        {"--induction in column 0",
         {{"--induction", "0:1.2"}},
         RING,
         "circuiti-magnetici: --induction 0:1.2: the column must be a number from 1 to 2"},
        {"--induction negative",
         {{"--induction", "1:-1"}},
         RING,
         "circuiti-magnetici: --induction 1:-1: the induction must be a positive finite number"},
        {"--start in an air gap",
         {{"--start", "2:1"}},
         RING,
         "circuiti-magnetici: --start 2:1: column 2 is an air gap, which the search cannot vary"},
        {"--start outside the range",
         {{"--start", "1:2.6"}},
         RING,
         "circuiti-magnetici: --start 1:2.6: the induction must lie within the range of column 1 "
         "(ACCIAIO FUSO), 0.1 to 2.5 T"},
        {"--start just below the range",
         {{"--start", "1:0.0999999"}},
         RING,
         "circuiti-magnetici: --start 1:0.0999999: the induction must lie within"},
        {"--start with a length beyond a Real",
         {{"--start", "1:1"}},
         "FMMA = 1\n[[column]]\nmaterial = 1\nL = 1e39\nS = 1\n",
         "ring.toml:4:5: L 1e+39 is beyond the range of the dialogue's single-precision numbers"},
        {"--start with a section that is 0 as a Real",
         {{"--start", "1:1"}},
         "FMMA = 1\n[[column]]\nmaterial = 1\nL = 1\nS = 1e-46\n",
         "ring.toml:5:5: S 1e-46 is beyond the range"},
        {"a solution beyond a double",
         {},
         "FMMA = 1\n[[column]]\nmaterial = 7\nL = 1e-300\nS = 1e300\n",
         "ring.toml: the circuit's numbers take its solution beyond the range of a double"},
        {"an FMMA that no flux a double holds gives",
         {},
         "FMMA = 1e10\n[[material]]\nname = \"STEP\"\nB = [1, 1.0000000000000002]\n"
         "H = [1, 1e300]\n[[column]]\nmaterial = \"STEP\"\nL = 1\nS = 1\n",
         "ring.toml: FMMC rises so steeply at FMMA = 1e+10 At that no flux a double can hold "
         "gives it to one part in 10^9\n"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        // Asking for JSON must not turn a refusal into a JSON object: the message stays the same
        // plain line on standard error.
        for (bool json : {false, true}) {
            SolveRequest r = request(c.options);
            if (json) r.format = OutputFormat::Json;
            const CommandOutcome outcome = solveCommand(r, c.file);
            EXPECT_EQ(outcome.status, 2);
            EXPECT_EQ(outcome.out, "");
            // substr from 0 cannot throw on a short message. It gives what there is, the
            // comparison fails, and the full text is printed.
            EXPECT_EQ(outcome.err.substr(0, c.line.size()), c.line) << outcome.err;
            EXPECT_TRUE(outcome.err.ends_with('\n'));
            // The first newline must also be the last character. This relies on the ends_with
            // check before it: for an empty message both sides here would be npos and compare
            // equal.
            EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << "one line";
        }
    }
}

// Every number of the JSON is the shortest decimal that reads back to the same double:
// to_chars' own shortest form, digit for digit. Above 2^53 the JSON library's own writing
// would give 4.9322206131388416e+16 for the length here.
TEST(SolveCommand, JsonHoldsEachNumberInItsShortestExactForm) {
    // The ring gives numbers of ordinary size. The second file has a length above 2^53, about
    // 9.007e15, where the two ways of writing a double part.
    for (const std::string& file :
         {RING,
          std::string(
              "FMMA = 1e20\n[[column]]\nmaterial = 1\nL = 4.932220613138842e16\nS = 0.3\n")}) {
        // Works on the raw output and not on parsed JSON, since parsing would lose the digits
        // under test.
        const CommandOutcome outcome = solveCommand(request({{"--format", "json"}}), file);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        // Takes a number directly after a colon, bracket or comma, so digits inside quoted strings
        // are passed over. The match stops before the next comma, which leaves that comma to
        // introduce the following number of an array.
        const std::regex number(R"((?:[:\[,])(-?[0-9][0-9.eE+-]*))");
        int numbers = 0;
        for (std::sregex_iterator it(outcome.out.begin(), outcome.out.end(), number), end;
             it != end; ++it) {
            const std::string token = (*it)[1];
            // Reading the token and writing it again must reproduce it. A token with surplus
            // digits, such as 0.10000000000000001, would come back as 0.1 and fail.
            const double value = std::strtod(token.c_str(), nullptr);
            // The shortest form of a double takes at most 24 characters, so 64 leaves room.
            // to_chars writes no terminating zero, hence the string is built up to written.ptr.
            char shortest[64];
            const auto written = std::to_chars(shortest, shortest + sizeof shortest, value);
            EXPECT_EQ(token, std::string(shortest, written.ptr));
            ++numbers;
        }
        // Without this count the test would pass on output in which the pattern finds nothing, for
        // instance if a space came to follow each colon.
        EXPECT_GE(numbers, 7) << outcome.out;
    }
}

// The object's members, and the exact solution to a relative error under 10^-9.
TEST(SolveCommand, TheExactFluxAsJson) {
    const CommandOutcome outcome = solveCommand(request({{"--format", "json"}}), RING);
    ASSERT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    const Json json = jsonOf(outcome);
    EXPECT_EQ(json["method"], "exact");
    EXPECT_EQ(json["solved"], true);
    EXPECT_EQ(json["FMMA"], 1000.0);
    // One part in 10^9 of 1000 At is 1e-6 At.
    EXPECT_NEAR(json["FMMC"].get<double>(), 1000, 1e-9 * 1000);
    ASSERT_EQ(json["columns"].size(), 2u);
    EXPECT_EQ(json["columns"][0]["material"], "ACCIAIO FUSO");
    EXPECT_EQ(json["columns"][0]["L"], 0.499);
    EXPECT_EQ(json["columns"][1]["material"], "ARIA");
    const double flux = json["flux"];
    // The flux is the same in both columns and B is flux over section. A flux of 4.2e-4 Wb, for
    // example, would mean 1.05 T in the steel and 1 T in the gap, whose section counts as 5 %
    // larger.
    EXPECT_NEAR(json["columns"][0]["B"].get<double>(), flux / 4e-4, 1e-12);
    // The wider tolerance leaves room for a factor held in single precision: the float nearest to
    // 1.05 is about 5e-8 away from it, far more than 1e-12 allows.
    EXPECT_NEAR(json["columns"][1]["B"].get<double>(), flux / (4e-4 * 1.05), 1e-6);
    double FMMC = 0;
    for (const Json& column : json["columns"])
        FMMC += column["H"].get<double>() * column["L"].get<double>();
    EXPECT_NEAR(FMMC, 1000, 1e-9 * 1000) << "FMMC is the sum of H x L";
    // Trials belong to the search, and the range is given when there is no solution, so neither
    // may appear in a solved exact answer.
    EXPECT_FALSE(json.contains("trials"));
    EXPECT_FALSE(json.contains("FMMA_range"));
}

// Without a solution, status 1 and the ranges that have one, with the column and bound
// that set each end.
TEST(SolveCommand, NoSolutionSaysWhichFmmaAndFluxWouldHaveOne) {
    // The FMMA from the option takes the place of the 1000 in the file, as the value checked below
    // shows.
    const CommandOutcome outside =
        solveCommand(request({{"--fmma", "1e6"}, {"--format", "json"}}), RING);
    EXPECT_EQ(outside.status, 1);
    EXPECT_EQ(outside.err, "");
    const Json json = jsonOf(outside);
    EXPECT_EQ(json["solved"], false);
    EXPECT_EQ(json["FMMA"], 1e6);
    EXPECT_FALSE(json.contains("FMMC"));
    const double low = json["FMMA_range"]["min"];
    const double high = json["FMMA_range"]["max"];
    EXPECT_LT(low, 1000);
    EXPECT_GT(high, 1000);
    EXPECT_LT(high, 1e6);
    // The steel's lower bound is the float 0.1f, 0.10000000149 when widened, so the expected flux
    // must start from it too. Written with the double 0.1 the product would be slightly smaller
    // and the exact comparison would fail. The upper bound 2.5 is the same number in both
    // precisions.
    EXPECT_EQ(json["flux_range"]["min"], 0.1f * 4e-4);
    EXPECT_EQ(json["flux_range"]["max"], 2.5 * 4e-4);
    EXPECT_EQ(json["flux_range"]["lowest_set_by"]["column"], 1);
    EXPECT_EQ(json["flux_range"]["highest_set_by"]["induction"], 2.5);
    // Each end of the range has its solution.
    for (double end : {low, high}) {
        char text[64];
        const auto written = std::to_chars(text, text + sizeof text, end);
        EXPECT_EQ(solveCommand(request({{"--fmma", std::string(text, written.ptr)}}), RING).status,
                  0);
    }

    // The same case as text: the explanation is still on standard output, because status 1 is an
    // answer and not an error.
    const CommandOutcome text = solveCommand(request({{"--fmma", "1e6"}}), RING);
    EXPECT_EQ(text.status, 1);
    EXPECT_NE(text.out.find("no solution: FMMA = 1000000 At lies outside the range"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("column 1 (ACCIAIO FUSO) at its highest induction, 2.5 T"),
              std::string::npos)
        << text.out;

    // Grain-oriented sheet needs 0.02 Wb at least, cast iron takes 0.012 at most.
    const CommandOutcome none =
        solveCommand(request({{"--format", "json"}}),
                     "FMMA = 10\n[[column]]\nmaterial = 3\nL = 1\nS = 0.01\n"
                     "[[column]]\nmaterial = 6\nL = 1\nS = 0.02\n");
    // The least flux, 0.02 Wb, is set by column 2 and the greatest, 0.012 Wb, by column 1. As the
    // least exceeds the greatest no flux suits both, so there is no FMMA range to give, but the
    // two bounds are still reported with the columns in conflict.
    EXPECT_EQ(none.status, 1);
    const Json empty = jsonOf(none);
    EXPECT_TRUE(empty["FMMA_range"].is_null());
    EXPECT_EQ(empty["flux_range"]["lowest_set_by"]["column"], 2);
    EXPECT_EQ(empty["flux_range"]["highest_set_by"]["column"], 1);
}

// The direct problem: the FMMC a flux or an induction needs; outside a column's range,
// status 1 and the column named.
// A value refused as outside a range never reads as the range's bound: the bounds are
// written with as many digits as tell them from it (0.1 T is below cast steel's lowest
// induction, the Real nearest to 0.1).
TEST(SolveCommand, AValueOutsideARangeReadsApartFromItsBound) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> options;
        // Each of these pieces must occur in the output, in no particular order.
        std::vector<std::string> said;
    };
    // At seven digits both 151594.7 and the bound 151594.697 would read 151594.7, so that case
    // needs nine, and the lower end is written to nine as well. A flux of 4e-05 Wb over 4e-4 m² is
    // 0.1 T, below the steel's 0.100000001. With 200000 seven digits are enough.
    const Case cases[] = {
        {{{"--fmma", "151594.7"}},
         {"FMMA = 151594.7 At lies outside", "with a solution: 110.717898 to 151594.697 At"}},
        {{{"--induction", "1:0.1"}},
         {"at 0.1 T in column 1 the induction of column 1 (ACCIAIO FUSO) lies outside its range, "
          "0.100000001 to 2.5 T",
          "from 4.00000006e-05 Wb"}},
        {{{"--flux", "4e-05"}},
         {"at 4e-05 Wb the induction of column 1 (ACCIAIO FUSO) lies outside its range, "
          "0.100000001 to 2.5 T",
          "from 4.00000006e-05 Wb"}},
        // Seven digits where they tell the value from the bound.
        {{{"--fmma", "200000"}}, {"with a solution: 110.7179 to 151594.7 At", "from 4e-05 Wb"}},
    };
    for (const Case& c : cases) {
        // Needs at least one option in each case, since front() on an empty vector is undefined.
        SCOPED_TRACE(c.options.front().first + " " + c.options.front().second);
        const CommandOutcome outcome = solveCommand(request(c.options), RING);
        EXPECT_EQ(outcome.status, 1);
        for (const std::string& said : c.said)
            EXPECT_NE(outcome.out.find(said), std::string::npos) << outcome.out;
    }
}

// The two ways to state the direct problem must agree: 1.2 T in column 1 over 4e-4 m² is the flux
// 4.8e-4 Wb.
TEST(SolveCommand, TheForceAFluxOrAnInductionNeeds) {
    const Json flux =
        jsonOf(solveCommand(request({{"--flux", "4.8e-4"}, {"--format", "json"}}), RING));
    EXPECT_EQ(flux["method"], "direct");
    EXPECT_EQ(flux["flux"], 4.8e-4);
    // Nothing is searched for here, so the FMMA reported is the computed FMMC itself and the two
    // must be equal to the last bit.
    EXPECT_EQ(flux["FMMA"], flux["FMMC"]);
    const Json induction =
        jsonOf(solveCommand(request({{"--induction", "1:1.2"}, {"--format", "json"}}), RING));
    // The given induction comes back exactly, whereas the FMMC below has a small tolerance because
    // 1.2 x 4e-4 may round differently from 4.8e-4.
    EXPECT_EQ(induction["columns"][0]["B"], 1.2);
    EXPECT_NEAR(induction["FMMC"].get<double>(), flux["FMMC"].get<double>(), 1e-9);

    // The column at fault need not be the one named in the option. 2.5 T in the gap, over 4e-4 x
    // 1.05 m², is 1.05e-3 Wb, which puts the steel at 2.625 T, above its 2.5.
    const CommandOutcome outside = solveCommand(request({{"--induction", "2:2.5"}}), RING);
    EXPECT_EQ(outside.status, 1);
    EXPECT_NE(outside.out.find("the induction of column 1 (ACCIAIO FUSO) lies outside its "
                               "range, 0.1 to 2.5 T"),
              std::string::npos)
        << outside.out;
    // 1 Wb over 4e-4 m² would be 2500 T in the steel.
    const Json json = jsonOf(solveCommand(request({{"--flux", "1"}, {"--format", "json"}}), RING));
    EXPECT_EQ(json["solved"], false);
    EXPECT_EQ(json["column"], 1);
}

// A search to run and how it must end: stop is the reason in the JSON, status the exit status that
// goes with it.
struct Stop {
    std::string file;
    std::string start;
    std::string stop;
    int status;
};

// Each way the dialogue's search ends, with the number of trials.
TEST(SolveCommand, TheDialoguesSearchSaysHowManyTrialsAndWhyItStopped) {
    // The first three reasons end with an accepted result and status 0; leaving a column's range
    // or overflowing gives status 1. In the overflow case each length, 3e38, still fits a
    // single-precision number, whose largest is about 3.4e38, but H x L does not once H exceeds
    // about 1.13 A/m. The order matters, as the fourth entry is used again by its index below.
    const Stop stops[] = {
        {sheetAndGap("1345.77"), "1:1.05", "tolerance", 0},
        {sheetAndGap("3000"), "1:1.1", "difference-grew", 0},
        {"FMMA = 1915.99609375\n[[column]]\nmaterial = 1\nL = 1\nS = 1\n", "1:1.5", "no-progress",
         0},
        {"FMMA = 10\n[[column]]\nmaterial = 3\nL = 1\nS = 0.01\n"
         "[[column]]\nmaterial = 6\nL = 1\nS = 0.01\n",
         "2:1.0", "out-of-range", 1},
        {"FMMA = 1e30\n[[column]]\nmaterial = 1\nL = 3e38\nS = 1\n"
         "[[column]]\nmaterial = 1\nL = 3e38\nS = 1\n",
         "1:2.5", "overflow", 1},
    };
    for (const Stop& s : stops) {
        SCOPED_TRACE(s.stop);
        const CommandOutcome outcome =
            solveCommand(request({{"--start", s.start}, {"--format", "json"}}), s.file);
        EXPECT_EQ(outcome.status, s.status);
        const Json json = jsonOf(outcome);
        EXPECT_EQ(json["method"], "search");
        EXPECT_EQ(json["stop"], s.stop);
        EXPECT_GE(json["trials"].get<int>(), 1);
        // The solved member and the exit status must tell the same story.
        EXPECT_EQ(json["solved"], s.status == 0);
    }
    // The start is already the answer: 1.05 T in the sheet is 1 T in the gap, which takes about
    // 795.77 At over 0.001 m and leaves 550 At for the sheet's one metre. So one trial is enough.
    const Json first = jsonOf(solveCommand(request({{"--start", "1:1.05"}, {"--format", "json"}}),
                                           sheetAndGap("1345.77")));
    EXPECT_EQ(first["trials"], 1);
    // The search works in single precision, so the induction is the float 1.05f widened to a
    // double, about 1.04999995, and not the double 1.05.
    EXPECT_EQ(first["columns"][0]["B"], static_cast<double>(1.05f));
    const Json impossible =
        jsonOf(solveCommand(request({{"--start", "2:1.0"}, {"--format", "json"}}), stops[3].file));
    // The first trial, at the start, is still within range; the second takes column 2 out of it.
    // The trial that fails is counted too.
    EXPECT_EQ(impossible["column"], 2);
    EXPECT_EQ(impossible["trials"], 2);
}

// The text: every column with its values, then FMMA, FMMC and the flux with units, to
// seven significant digits, aligned.
TEST(SolveCommand, TheTextIsAnAlignedTableWithUnits) {
    const CommandOutcome outcome = solveCommand(request(), RING);
    ASSERT_EQ(outcome.status, 0);
    std::istringstream lines(outcome.out);
    std::vector<std::string> rows;
    // Blank lines are kept as empty rows, so the row numbers below count the separator at index 3.
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    // An ASSERT, because the rows are indexed up to 6 afterwards.
    ASSERT_GE(rows.size(), 7u) << outcome.out;
    EXPECT_EQ(rows[0], "column  material      L (m)  S (m^2)      B (T)   H (A/m)  H x L (At)");
    EXPECT_EQ(rows[1].size(), rows[0].size()) << "right-aligned under the headers";
    // Compares the number and the material only: 22 characters are the 6 of the column number, 2
    // spaces, the 12 of ACCIAIO FUSO and 2 more. ARIA is padded to the same width, so names align
    // left and numbers right.
    EXPECT_EQ(rows[1].substr(0, 22), "     1  ACCIAIO FUSO  ");
    EXPECT_EQ(rows[2].substr(0, 22), "     2  ARIA          ");
    EXPECT_EQ(rows[3], "");
    EXPECT_EQ(rows[4], "FMMA = 1000 At");
    EXPECT_EQ(rows[5], "FMMC = 1000 At");
    EXPECT_EQ(rows[6].substr(0, 7), "flux = ");
    EXPECT_TRUE(rows[6].ends_with(" Wb"));
    // Checks the number of digits, not their values: the sample has seven significant digits after
    // its leading zeros.
    EXPECT_EQ(rows[6].size(), std::string("flux = 0.0004135323 Wb").size()) << rows[6];
}

}  // namespace
}  // namespace batch
