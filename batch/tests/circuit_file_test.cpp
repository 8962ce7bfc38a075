/*
 * Checks how the text of a circuit file becomes columns, materials and an FMMA, or a single error
 * with its place. Accepted texts go through circuitOf, which unpacks the reading and reports an
 * unexpected error; the tests then compare values, places and the single-precision form of each
 * number. Refused texts sit in one table, where each entry gives the line, the column and the
 * start of the message expected. The helpers that build column text have a fixed number of lines,
 * which the expected places count on.
 */
#include "batch/circuit_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace batch {
namespace {

CircuitFile circuitOf(const FileReading& reading) {
    // The failure is recorded without stopping, since gtest's fatal macros work only in functions
    // returning void. The caller then gets an empty CircuitFile, which is why the tests assert the
    // number of columns before indexing them.
    if (const auto* error = std::get_if<FileError>(&reading))
        ADD_FAILURE() << error->place.line << ":" << error->place.column << ": " << error->message;
    const auto* file = std::get_if<CircuitFile>(&reading);
    // The file is returned as a copy, so a caller may pass a temporary reading.
    return file != nullptr ? *file : CircuitFile{};
}

TEST(CircuitFile, ReadsTheColumnsInOrderByMenuNumberOrNameWithCommentsAndFmma) {
    const FileReading reading = readCircuitFile(R"(# cast-steel ring with a 1 mm air gap
FMMA = 1000            # ampere-turns
[[column]]
material = "ACCIAIO FUSO"   # or its number in the material menu, 2
L = 0.499                   # m
S = 4e-4                    # m²
[[column]]
material = 7                # ARIA
L = 0.001
S = 4e-4
)");
    const CircuitFile file = circuitOf(reading);
    ASSERT_TRUE(file.FMMA.has_value());
    EXPECT_EQ(file.FMMA->value, 1000);
    EXPECT_EQ(file.FMMA->place.line, 2);
    // Columns count from 1 and the place is that of the value, not of the key: "FMMA = " takes
    // seven characters, so 1000 starts at 8.
    EXPECT_EQ(file.FMMA->place.column, 8);
    ASSERT_EQ(file.columns.size(), 2u);
    EXPECT_EQ(file.columns[0].material.name, "ACCIAIO FUSO");
    EXPECT_EQ(file.columns[0].L.value, 0.499);
    EXPECT_EQ(file.columns[0].S.value, 4e-4);
    EXPECT_EQ(file.columns[1].material.name, "ARIA");
    EXPECT_TRUE(file.columns[1].material.air);
    EXPECT_EQ(file.columns[1].L.value, 0.001);

    const magnetics::SeriesCircuit circuit = seriesCircuitOf(file);
    ASSERT_EQ(circuit.size(), 2u);
    // The column gave its material by name, and still carries the menu number of that catalogue
    // entry.
    EXPECT_EQ(circuit[0].material.menuCode, 2);
    EXPECT_EQ(circuit[1].S, 4e-4);
}

TEST(CircuitFile, ColumnsMayBeInlineTablesAndFmmaMayBeLeftOut) {
    // An array of inline tables means the same in TOML as repeated [[column]] headers, and an
    // underscore may separate digits, so 1_000.5 is 1000.5.
    const CircuitFile file = circuitOf(readCircuitFile(
        "column = [{material = \"GHISA\", L = 1, S = 2}, {material = 4, L = 3, S = 1_000.5}]\n"));
    EXPECT_FALSE(file.FMMA.has_value());
    ASSERT_EQ(file.columns.size(), 2u);
    EXPECT_EQ(file.columns[0].material.name, "GHISA");
    EXPECT_EQ(file.columns[1].material.name, "LAMIERA NORMALE");
    EXPECT_EQ(file.columns[1].S.value, 1000.5);
}

// Each number enters the dialogue's search as the Real that typing the same digits
// gives: one rounding from the decimal, not the Real nearest to the double nearest to
// it. 1.00000005960464477539063 lies just above the halfway point between the Reals 1 and
// 1 + 2^-23; the double nearest to it is that halfway point itself, which rounds to 1.
TEST(CircuitFile, EachNumberAlsoHasTheRealTheDialogueMakesOfTheSameText) {
    // The reference binds to a value returned by circuitOf, which keeps that value alive to the
    // end of the test.
    const CircuitFile& file =
        circuitOf(readCircuitFile("FMMA = 1.00000005960464477539063\n"
                                  "[[column]]\nmaterial = \"FERRO FUCINATO\"\nL = 0x10\nS = 1e-50\n"
                                  "[[column]]\nmaterial = 1\nL = +0.1\nS = 1e39\n"));
    ASSERT_TRUE(file.FMMA && file.FMMA->single);
    EXPECT_EQ(static_cast<float>(file.FMMA->value), 1.0f) << "the double, rounded again";
    // The text lies just above the midpoint, so one rounding goes up to the next Real, 1 + 2^-23.
    // The line before shows that going through the double loses this.
    EXPECT_EQ(*file.FMMA->single, std::nextafter(1.0f, 2.0f));
    ASSERT_EQ(file.columns.size(), 2u);
    // An optional without a value compares unequal to any number, so this also checks that the
    // Real exists. 0x10 is TOML's hexadecimal 16.
    EXPECT_EQ(file.columns[0].L.single, 16.0f);
    // 1e-50 is far below the smallest Real above zero, about 1.4e-45, and 1e39 is above the
    // largest, about 3.4e38. Both are ordinary doubles, so the file is still accepted and only the
    // Real is absent.
    EXPECT_FALSE(file.columns[0].S.single.has_value()) << "0 as a Real";
    EXPECT_EQ(file.columns[1].L.single, 0.1f);
    EXPECT_FALSE(file.columns[1].S.single.has_value()) << "beyond a Real";
}

// One refused text and its expected error. `what` names the case in a failure, `line` and `column`
// count from 1, and `message` need only be the beginning of the real message, which leaves the
// TOML library's own wording free.
struct BadFile {
    const char* what;
    std::string text;
    int line;
    int column;
    std::string message;
};

const std::string COLUMN = "[[column]]\nmaterial = 1\nL = 1\nS = 1\n";

std::string columns(int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += COLUMN;
    return text;
}

// Every fault of a file is one error with its place, and the first in the file is the
// one told, whatever the order the reader meets them in.
TEST(CircuitFile, EveryFaultIsAnErrorAtItsPlace) {
    const BadFile cases[] = {
        {"not TOML", "FMMA = = 3\n", 1, 8, "not a TOML file: "},
        {"not TOML, a key twice", "FMMA = 1\nFMMA = 2\n", 2, 8, "not a TOML file: "},
        {"not UTF-8", "FMMA = 1 # \xff\n", 1, 11, "not a TOML file: "},
        {"a misspelt key", "[[column]]\nmaterial = 1\nLenght = 1\nS = 1\n", 3, 1,
         "unknown key 'Lenght' (a column has material, L and S)"},
        {"an unknown key at the top", "fmma = 1\n" + COLUMN, 1, 1,
         "unknown key 'fmma' (a circuit file has FMMA, [[column]] and [[material]] tables)"},
        {"no L", "[[column]]\nmaterial = 1\nS = 1\n", 1, 1, "column 1 has no length L"},
        {"no S", COLUMN + "[[column]]\nmaterial = 1\nL = 1\n", 5, 1, "column 2 has no section S"},
        {"no material", "[[column]]\nL = 1\nS = 1\n", 1, 1, "column 1 has no material"},
        {"L negative", "[[column]]\nmaterial = 1\nL = -1\nS = 1\n", 3, 5,
         "L must be a positive finite number, not -1"},
        {"L zero", "[[column]]\nmaterial = 1\nL = 0.0\nS = 1\n", 3, 5,
         "L must be a positive finite number, not 0"},
        {"S infinite", "[[column]]\nmaterial = 1\nL = 1\nS = inf\n", 4, 5,
         "S must be a positive finite number, not inf"},
        {"S not a number", "[[column]]\nmaterial = 1\nL = 1\nS = nan\n", 4, 5,
         "S must be a positive finite number, not nan"},
        {"L a text", "[[column]]\nmaterial = 1\nL = \"1\"\nS = 1\n", 3, 5,
         "L must be a number, not a text"},
        {"material 8", "[[column]]\nmaterial = 8\nL = 1\nS = 1\n", 2, 12,
         "material 8 is no number of the material menu (1 to 7)"},
        {"material 0", "[[column]]\nmaterial = 0\nL = 1\nS = 1\n", 2, 12,
         "material 0 is no number of the material menu (1 to 7)"},
        {"material 2.0", "[[column]]\nmaterial = 2.0\nL = 1\nS = 1\n", 2, 12,
         "material must be a menu number (1 to 7) or a name, not a number"},
        {"a name in lower case", "[[column]]\nmaterial = \"ghisa\"\nL = 1\nS = 1\n", 2, 12,
         "unknown material \"ghisa\" (a material is named as the catalogue spells it, upper "
         "case, or as a [[material]] of the file names it, or by its menu number)"},
        {"a name with a blank", "[[column]]\nmaterial = \"GHISA \"\nL = 1\nS = 1\n", 2, 12,
         "unknown material \"GHISA \""},
        {"no column", "FMMA = 1\n", 1, 1, "no column: a circuit has one to ten [[column]] tables"},
        {"the reader's words quoting a line feed", "FMMA=-i\n", 1, 8,
         "not a TOML file: Error while parsing floating-point: expected 'inf', saw '-i\\n'"},
        {"a key with a control character", "\"L\\u0001\\n\" = 1\n", 1, 1,
         "unknown key 'L\\x01\\n' (a circuit file has FMMA, [[column]] and [[material]] tables)"},
        {"an empty list of columns", "FMMA = 1\ncolumn = []\n", 1, 1, "no column"},
        {"eleven columns", columns(11), 41, 1, "column 11: a circuit has at most 10 columns"},
        {"a column that is one table", "[column]\nmaterial = 1\nL = 1\nS = 1\n", 1, 2,
         "column must be a list of tables, each one [[column]]"},
        {"FMMA negative", "FMMA = -5\n" + COLUMN, 1, 8,
         "FMMA must be a positive finite number, not -5"},
        {"FMMA zero", "FMMA = 0\n" + COLUMN, 1, 8, "FMMA must be a positive finite number, not 0"},
        {"FMMA a truth value", "FMMA = true\n" + COLUMN, 1, 8,
         "FMMA must be a number, not a truth value"},
        {"the first of two faults", "[[column]]\nmaterial = 9\nL = -1\nS = 1\nX = 2\n", 2, 12,
         "material 9 is no number"},
        {"a character outside ASCII in a text",
         "column = [{material = \"GH\xc3\xa8\", L = 1, S = -2}]\n", 1, 26,
         "a character outside ASCII, which a circuit file holds only in comments"},
        {"a character outside ASCII after a text with a # and an escaped quote",
         "FMMA = 1 # \xc3\xa8\n[[column]]\nmaterial = \"#\\\"\" \xc2\xa0\nL = 1\nS = 1\n", 3, 18,
         "a character outside ASCII"},
        {"one in a multi-line text", "FMMA = 1\nx = '''\n# \xca\xa0'''\n", 3, 3,
         "a character outside ASCII"},
        {"one after a multi-line text", "FMMA = 1\nx = \"\"\"a\n\"\"\"\xca\xa0 = 2\n", 3, 4,
         "a character outside ASCII"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        const FileReading reading = readCircuitFile(c.text);
        const auto* error = std::get_if<FileError>(&reading);
        // Fatal, because the lines below dereference the pointer; it ends the whole test, so the
        // cases after a text that is wrongly accepted are not run.
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->place.line, c.line);
        EXPECT_EQ(error->place.column, c.column);
        // Only as many characters as the entry gives are compared, and the full message is printed
        // on a mismatch.
        EXPECT_EQ(error->message.substr(0, c.message.size()), c.message) << error->message;
        // A line feed quoted from the file must appear as a backslash and an n, as in the case
        // with "FMMA=-i".
        EXPECT_EQ(error->message.find('\n'), std::string::npos) << "one line";
    }
}

}  // namespace
}  // namespace batch
