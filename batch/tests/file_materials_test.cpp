/*
 * Checks the materials a circuit file defines for itself in [[material]] tables. Accepted files
 * are followed from the text to the column's curve and on to the solver, whose answers are
 * compared with interpolation worked out by hand. A curve of a million points goes the same way.
 * Refused files are listed in a table with the place and the start of the message expected for
 * each. The shared snippets end in a line feed and have a known number of lines, because the tests
 * join them and count lines across the joins.
 */
#include <gtest/gtest.h>

#include <string>

#include "batch/circuit_file.h"
#include "magnetics/series_solver.h"

namespace batch {
namespace {

const std::string M270 = R"([[material]]
name = "M270-35A"
B = [0.2, 0.5, 1.0, 1.3, 1.5, 1.7]        # T
H = [35, 60, 110, 210, 850, 5300]         # A/m
)";

const std::string COLUMN_OF_M270 = "[[column]]\nmaterial = \"M270-35A\"\nL = 0.5\nS = 1e-3\n";

// Reads a text that should be accepted. An error is recorded as a failure with its place, and an
// empty CircuitFile comes back, so callers check sizes before indexing. The pointers look into the
// local reading, hence the return by value.
CircuitFile circuitOf(const std::string& text) {
    const FileReading reading = readCircuitFile(text);
    if (const auto* error = std::get_if<FileError>(&reading))
        ADD_FAILURE() << error->place.line << ":" << error->place.column << ": " << error->message;
    const auto* file = std::get_if<CircuitFile>(&reading);
    return file != nullptr ? *file : CircuitFile{};
}

TEST(FileMaterials, AColumnUsesAMaterialOfTheFileByNameWhereverItIsDefined) {
    // The same two tables in both orders: a column may name a material that is defined only
    // further down.
    for (const std::string& text : {M270 + COLUMN_OF_M270, COLUMN_OF_M270 + M270}) {
        const CircuitFile file = circuitOf("FMMA = 100\n" + text);
        ASSERT_EQ(file.materials.size(), 1u);
        ASSERT_EQ(file.columns.size(), 1u);
        const magnetics::CurveMaterial& material = file.columns[0].material;
        EXPECT_EQ(material.name, "M270-35A");
        // A material of the file has no place in the menu, so only its name identifies it.
        EXPECT_FALSE(material.menuCode.has_value());
        EXPECT_FALSE(material.air);
        // The parentheses around the vector are needed: the preprocessor would otherwise split the
        // macro's arguments at the commas inside the braces.
        EXPECT_EQ(material.B, (std::vector<double>{0.2, 0.5, 1.0, 1.3, 1.5, 1.7}));
        EXPECT_EQ(material.H, (std::vector<double>{35, 60, 110, 210, 850, 5300}));
        // The limits come from the curve itself, its first and last B, since the points must rise.
        EXPECT_EQ(material.minInduction, 0.2);
        EXPECT_EQ(material.maxInduction, 1.7);
        EXPECT_EQ(file.materials[0].material.name, "M270-35A");
    }
}

TEST(FileMaterials, ASolutionInterpolatesTheMaterialsPointsLinearly) {
    // 0.5 m of it, 1e-3 m²: FMMA 80 is H 160 A/m, halfway from 1.0 T to 1.3 T.
    const CircuitFile file = circuitOf(M270 + COLUMN_OF_M270);
    const magnetics::SeriesSolver solver(seriesCircuitOf(file));
    const magnetics::Solution solution = solver.forFmma(80);
    ASSERT_EQ(solution.status, magnetics::SolutionStatus::Solved);
    // H = 80 / 0.5 = 160 A/m lies between the points at 110 and 210, so B = 1.0 + (160 - 110) /
    // (210 - 110) * 0.3 = 1.15 T. Times the section of 1e-3 m² this is a flux of 1.15e-3 Wb.
    EXPECT_NEAR(solution.state.columns[0].B, 1.15, 1e-12);
    EXPECT_NEAR(solution.state.flux, 1.15e-3, 1e-15);
    // With a single column the feasible FMMA runs from the first H to the last, each times the
    // length: 17.5 to 2650. One ampere-turn more is refused below.
    EXPECT_NEAR(solver.feasible().FMMAmin, 35 * 0.5, 1e-9);
    EXPECT_NEAR(solver.feasible().FMMAmax, 5300 * 0.5, 1e-9);
    EXPECT_EQ(solver.forFmma(5300 * 0.5 + 1).status,
              magnetics::SolutionStatus::OutsideFeasibleRange);
}

// A curve of many points (a measured one, or one sampled finely) is read in one pass:
// each of its numbers is looked up in the text only where it may be in fault.
TEST(FileMaterials, ACurveOfAMillionPointsIsReadAndSolved) {
    constexpr int POINTS = 1000000;
    std::string B = "B = [";
    std::string H = "H = [";
    for (int k = 1; k <= POINTS; ++k) {
        // Point k is k * 1e-6 T at k A/m, written as decimal text so that the test does no
        // rounding of its own. The comma left after the last number is legal in a TOML array.
        B += std::to_string(k) + "e-6,";
        H += std::to_string(k) + ",";
    }
    const CircuitFile file = circuitOf("[[material]]\nname = \"FINE\"\n" + B + "]\n" + H +
                                       "]\n[[column]]\nmaterial = \"FINE\"\nL = 1\nS = 1\n");
    ASSERT_EQ(file.materials.size(), 1u);
    EXPECT_EQ(file.materials[0].material.B.size(), static_cast<std::size_t>(POINTS));
    const magnetics::SeriesSolver solver(seriesCircuitOf(file));
    // Length 1 makes H equal to the FMMA, and 123456.5 falls midway between two neighbouring
    // points. B must then be 0.1234565 T, which a lookup of the nearest point would miss.
    const magnetics::Solution solution = solver.forFmma(123456.5);
    ASSERT_EQ(solution.status, magnetics::SolutionStatus::Solved);
    EXPECT_NEAR(solution.state.columns[0].B, 0.1234565, 1e-12);
}

// A refused text with the place of its error, counted from 1, and the beginning of its message.
struct BadMaterial {
    std::string what;
    std::string text;
    int line;
    int column;
    std::string message;
};

TEST(FileMaterials, EveryFaultOfAMaterialIsAnErrorAtItsPlace) {
    // A valid column on a catalogue material, so that the [[material]] table holds the only fault
    // of the text.
    const std::string column = "[[column]]\nmaterial = 1\nL = 1\nS = 1\n";
    const std::string named = "[[material]]\nname = \"X\"\n";
    // A bad point is placed at the number (in "B = [0.5, 0.4]" the second starts at column 11), a
    // fault of the whole list at its bracket in column 5, and a missing key at the table's header.
    // Points in the messages count from 1. 1e-320 is above zero but below the smallest normal
    // double, about 2.2e-308, and is refused as out of range. Escapes such as \\n reach the reader
    // as TOML escapes, so the name holds a real control character that the message must show in
    // escaped form.
    const BadMaterial cases[] = {
        {"B falling", named + "B = [0.5, 0.4]\nH = [1, 2]\n" + column, 3, 11,
         "B[2] = 0.4 is not above B[1] = 0.5: the points must rise strictly"},
        {"H equal twice", named + "B = [0.5, 0.6]\nH = [10, 10]\n" + column, 4, 10,
         "H[2] = 10 is not above H[1] = 10: the points must rise strictly"},
        {"B zero", named + "B = [0, 0.4]\nH = [1, 2]\n" + column, 3, 6,
         "B[1] must be a positive finite number, not 0"},
        {"H negative", named + "B = [0.1, 0.4]\nH = [-1, 2]\n" + column, 4, 6,
         "H[1] must be a positive finite number, not -1"},
        {"H infinite", named + "B = [0.1, 0.4]\nH = [1, inf]\n" + column, 4, 9,
         "H[2] must be a positive finite number, not inf"},
        {"B below the smallest normal double", named + "B = [1e-320, 0.4]\nH = [1, 2]\n" + column,
         3, 6, "B[1] 1e-320 is beyond the range of a double"},
        {"B not a number", named + "B = [0.1, nan]\nH = [1, 2]\n" + column, 3, 11,
         "B[2] must be a positive finite number, not nan"},
        {"a point a text", named + "B = [0.1, \"0.4\"]\nH = [1, 2]\n" + column, 3, 11,
         "B[2] must be a number, not a text"},
        {"B one number", named + "B = 0.5\nH = [1, 2]\n" + column, 3, 5,
         "B must be a list of numbers, not a number"},
        {"one point", named + "B = [0.5]\nH = [1]\n" + column, 3, 5,
         "B has 1 point: a curve needs at least two"},
        {"no point", named + "B = []\nH = []\n" + column, 3, 5,
         "B has 0 points: a curve needs at least two"},
        {"more H than B", named + "B = [0.1, 0.2]\nH = [1, 2, 3]\n" + column, 4, 5,
         "H has 3 points and B 2: each B needs its H"},
        {"no name", "[[material]]\nB = [0.1, 0.2]\nH = [1, 2]\n" + column, 1, 1,
         "material 1 has no name"},
        {"no H", named + "B = [0.1, 0.2]\n" + column, 1, 1, "material 1 has no H points"},
        {"a catalogue's name", "[[material]]\nname = \"GHISA\"\nB = [0.1, 0.2]\nH = [1, 2]\n", 2, 8,
         "\"GHISA\" is a material of the catalogue: a material of the file needs a name of its "
         "own"},
        {"a name twice",
         named + "B = [0.1, 0.2]\nH = [1, 2]\n" + named + "B = [0.1, 0.2]\nH = [1, 2]\n" + column,
         6, 8, "material \"X\" is defined twice (first on line 1)"},
        {"a blank name", "[[material]]\nname = \"  \"\nB = [0.1, 0.2]\nH = [1, 2]\n" + column, 2, 8,
         "a material's name must not be blank"},
        {"a name with a bell",
         "[[material]]\nname = \"M\\u0007\"\nB = [0.1, 0.2]\nH = [1, 2]\n" + column, 2, 8,
         "material \"M\\x07\": a name holds no control character"},
        {"a name with a line feed",
         "[[material]]\nname = \"A\\nB\"\nB = [0.1, 0.2]\nH = [1, 2]\n" + column, 2, 8,
         "material \"A\\nB\": a name holds no control character"},
        {"a name with a NUL",
         "[[material]]\nname = \"A\\u0000\"\nB = [0.1, 0.2]\nH = [1, 2]\n" + column, 2, 8,
         "material \"A\\x00\": a name holds no control character"},
        {"a catalogue's name and a blank",
         "[[material]]\nname = \"GHISA \"\nB = [0.1, 0.2]\nH = [1, 2]\n" + column, 2, 8,
         "material \"GHISA \": a name neither begins nor ends with a blank"},
        {"a name a number", "[[material]]\nname = 8\nB = [0.1, 0.2]\nH = [1, 2]\n" + column, 2, 8,
         "name must be a text, not a number"},
        {"a misspelt key", named + "B = [0.1, 0.2]\nHH = [1, 2]\n" + column, 4, 1,
         "unknown key 'HH' (a material has name, B and H)"},
        {"a material that is one table", "[material]\nname = \"X\"\n" + column, 1, 2,
         "material must be a list of tables, each one [[material]]"},
        // A column that uses a material in fault: the material's fault is told, even
        // when the column comes first.
        {"a faulty material used before it",
         "[[column]]\nmaterial = \"X\"\nL = 1\nS = 1\n" + named + "B = [0.2, 0.1]\nH = [1, 2]\n", 7,
         11, "B[2] = 0.1 is not above B[1] = 0.2"},
        {"a material's name in another case",
         M270 + "[[column]]\nmaterial = \"m270-35a\"\nL = 1\nS = 1\n", 6, 12,
         "unknown material \"m270-35a\""},
    };
    for (const BadMaterial& c : cases) {
        // Adds the name of the case to each failure in this pass, since the lines alone are the
        // same for all.
        SCOPED_TRACE(c.what);
        const FileReading reading = readCircuitFile(c.text);
        const auto* error = std::get_if<FileError>(&reading);
        // Stops the test before a null pointer is used, when a faulty text was accepted.
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->place.line, c.line);
        EXPECT_EQ(error->place.column, c.column);
        // Compares the beginning only; the whole message is printed if it differs.
        EXPECT_EQ(error->message.substr(0, c.message.size()), c.message) << error->message;
    }
}

}  // namespace
}  // namespace batch
