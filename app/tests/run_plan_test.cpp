/*
 * Checks planRun against a table of expected plans, where each row lists the stream kinds, cursor
 * addressing and echo settings that share one plan. The parameterized test expands a row into its
 * combinations, calls planRun on each and compares the result field by field with the row's plan.
 * A separate test never calls planRun: it walks the whole input space and counts the rows that
 * match each combination. The two belong together, since the first sees only what the rows list
 * and the second shows that they leave no gap and no overlap.
 */
#include "app/run_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace app {
namespace {

using Keys = RunPlan::Keys;
using Out = RunPlan::TerminalOutput;
using Drawn = RunPlan::Drawn;
using Transcript = RunPlan::Transcript;

constexpr StreamKind TERMINAL = StreamKind::Terminal;
constexpr StreamKind PIPE = StreamKind::Pipe;
// The trailing underscore keeps the name apart from the C library's FILE.
constexpr StreamKind FILE_ = StreamKind::File;

// These lists must stay above ROWS, which copies them while the file's globals are initialized in
// order. The coverage test also loops over ANY, so a stream kind missing here would go untried
// without a failure.
const std::vector<StreamKind> ANY{TERMINAL, PIPE, FILE_};
const std::vector<StreamKind> NOT_A_TERMINAL{PIPE, FILE_};
const std::vector<bool> EITHER{true, false};

// One row of the README's table of the standard streams (and the plain line mode's
// variants): every combination of its cells gets the same plan.
struct Row {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    std::string name;
    std::vector<StreamKind> inputs;
    std::vector<StreamKind> outputs;
    std::vector<StreamKind> errors;
    std::vector<bool> cursorAddressing;
    std::vector<bool> echoes;
    RunPlan plan;
};

// GoogleTest finds this through the namespace of Row and shows the row's name in its messages;
// without it the object would be printed as raw bytes.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

const char* nameOf(StreamKind kind) {
    switch (kind) {
        case StreamKind::Terminal:
            return "terminal";
        case StreamKind::Pipe:
            return "pipe";
        case StreamKind::File:
            return "file";
    }
    // Reached only by a value outside the cases above; without it such a value would run off the
    // end of the function, which is undefined.
    return "?";
}

// Each row's plan: the keys, where the terminal is written, where the drawn screen starts,
// and the transcript's parts.
const RunPlan RAW_DRAWN{Keys::Raw, Out::StandardOutput, Drawn::FromTheCursor, {}};
// Parts not named in these initializers keep their defaults, so each constant spells out just what
// it sets.
const Transcript WHOLE{.whole = true};
const Transcript WHOLE_AND_ROW_TYPED{.whole = true, .rowBeingTyped = true};
const Transcript WHOLE_AND_ECHO_TAKEN_BACK{
    .whole = true, .rowBeingTyped = true, .rowEchoedByTheTerminal = true, .questionsAtOnce = true};
const Transcript WHOLE_AT_ONCE{.whole = true, .questionsAtOnce = true};
const Transcript TYPED_LINES_LEFT_OUT{.terminalShowingTypedLines = true};
const Transcript WHOLE_AND_TYPED_LINES_LEFT_OUT{.whole = true, .terminalShowingTypedLines = true};

// clang-format off
const Row ROWS[] = {
    // With cursor addressing.
    {"TerminalToTerminal", {TERMINAL}, {TERMINAL}, ANY, {true}, EITHER, RAW_DRAWN},
    {"TerminalToPipeErrorOnTheTerminal", {TERMINAL}, {PIPE}, {TERMINAL}, {true}, EITHER,
     {Keys::RawKeepingOutputProcessing, Out::StandardError, Drawn::No, WHOLE_AND_ROW_TYPED}},
    {"TerminalToPipeErrorElsewhere", {TERMINAL}, {PIPE}, NOT_A_TERMINAL, {true}, EITHER,
     {Keys::RawKeepingOutputProcessing, Out::KeysTerminalByName, Drawn::No, WHOLE_AND_ROW_TYPED}},
    {"TerminalToFileErrorOnTheTerminal", {TERMINAL}, {FILE_}, {TERMINAL}, {true}, EITHER,
     {Keys::Raw, Out::StandardError, Drawn::FromTheCursor, WHOLE}},
    {"TerminalToFileErrorElsewhere", {TERMINAL}, {FILE_}, NOT_A_TERMINAL, {true}, EITHER,
     {Keys::Raw, Out::KeysTerminalByName, Drawn::FromTheCursor, WHOLE}},
    {"StreamToTerminal", NOT_A_TERMINAL, {TERMINAL}, ANY, {true}, EITHER,
     {Keys::Stream, Out::StandardOutput, Drawn::FromTheLastRow, {}}},
    {"StreamToPipeOrFile", NOT_A_TERMINAL, NOT_A_TERMINAL, ANY, EITHER, EITHER,
     {Keys::Stream, Out::StandardOutput, Drawn::No, WHOLE}},
    // Without cursor addressing: the plain line mode.
    {"PlainLinesOnTheTerminal", {TERMINAL}, {TERMINAL}, ANY, {false}, EITHER,
     {Keys::Lines, Out::StandardOutput, Drawn::No, TYPED_LINES_LEFT_OUT}},
    {"PlainLinesToPipeEchoedErrorOnTheTerminal", {TERMINAL}, {PIPE}, {TERMINAL}, {false}, {true},
     {Keys::LinesEndedInPlace, Out::StandardError, Drawn::No, WHOLE_AND_ECHO_TAKEN_BACK}},
    {"PlainLinesToPipeEchoedErrorElsewhere", {TERMINAL}, {PIPE}, NOT_A_TERMINAL, {false}, {true},
     {Keys::LinesEndedInPlace, Out::KeysTerminalByName, Drawn::No, WHOLE_AND_ECHO_TAKEN_BACK}},
    {"PlainLinesToPipeUnechoedErrorOnTheTerminal", {TERMINAL}, {PIPE}, {TERMINAL}, {false}, {false},
     {Keys::Lines, Out::StandardError, Drawn::No, WHOLE_AT_ONCE}},
    {"PlainLinesToPipeUnechoedErrorElsewhere", {TERMINAL}, {PIPE}, NOT_A_TERMINAL, {false}, {false},
     {Keys::Lines, Out::KeysTerminalByName, Drawn::No, WHOLE_AT_ONCE}},
    {"PlainLinesToFileErrorOnTheTerminal", {TERMINAL}, {FILE_}, {TERMINAL}, {false}, EITHER,
     {Keys::Lines, Out::StandardError, Drawn::No, WHOLE_AND_TYPED_LINES_LEFT_OUT}},
    {"PlainLinesToFileErrorElsewhere", {TERMINAL}, {FILE_}, NOT_A_TERMINAL, {false}, EITHER,
     {Keys::Lines, Out::KeysTerminalByName, Drawn::No, WHOLE_AND_TYPED_LINES_LEFT_OUT}},
    {"StreamToTerminalWithoutCursorAddressing", NOT_A_TERMINAL, {TERMINAL}, ANY, {false}, EITHER,
     {Keys::Stream, Out::StandardOutput, Drawn::No, WHOLE}},
};
// clang-format on

// Calls `check` with every combination of the cells given.
template <typename Check>
void forEachCombination(const std::vector<StreamKind>& inputs,
                        const std::vector<StreamKind>& outputs,
                        const std::vector<StreamKind>& errors,
                        const std::vector<bool>& cursorAddressing, const std::vector<bool>& echoes,
                        Check check) {
    // A row yields the product of its cell sizes: StreamToPipeOrFile gives 2 x 2 x 3 x 2 x 2 = 48
    // calls. An empty cell gives none, so that row's own test would pass unchecked, and only the
    // coverage test would notice.
    for (const StreamKind input : inputs)
        for (const StreamKind output : outputs)
            for (const StreamKind error : errors)
                for (const bool addressing : cursorAddressing)
                    for (const bool echo : echoes)
                        check(Streams{input, output, error, addressing, echo});
}

std::string described(const Streams& streams) {
    // The first piece is made a std::string because two character pointers can't be added.
    return std::string("input ") + nameOf(streams.input) + ", output " + nameOf(streams.output) +
           ", error " + nameOf(streams.error) +
           (streams.cursorAddressing ? ", cursor addressing" : ", no cursor addressing") +
           (streams.echo ? ", echo" : ", no echo");
}

class RunPlanTable : public testing::TestWithParam<Row> {};

TEST_P(RunPlanTable, GivesTheRowsPlan) {
    const Row& row = GetParam();
    forEachCombination(row.inputs, row.outputs, row.errors, row.cursorAddressing, row.echoes,
                       [&](const Streams& streams) {
                           // One test covers many combinations, so the trace tells which one a
                           // failed comparison belongs to.
                           SCOPED_TRACE(described(streams));
                           const RunPlan plan = planRun(streams);
                           // EXPECT rather than ASSERT, so that a wrong field hides neither the
                           // other fields nor the combinations that follow.
                           EXPECT_EQ(plan.keys, row.plan.keys);
                           EXPECT_EQ(plan.terminalOutput, row.plan.terminalOutput);
                           EXPECT_EQ(plan.drawn, row.plan.drawn);
                           EXPECT_EQ(plan.transcript, row.plan.transcript);
                       });
}

INSTANTIATE_TEST_SUITE_P(StandardStreams, RunPlanTable, testing::ValuesIn(ROWS),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

// The table's rows together hold every combination once: none is left untried, and no
// two rows disagree about one.
TEST(RunPlanRows, CoverEveryCombinationOnce) {
    // Generic because the cells hold stream kinds in some columns and bools in others.
    auto has = [](const auto& cells, auto value) {
        return std::find(cells.begin(), cells.end(), value) != cells.end();
    };
    // 3 x 3 x 3 x 2 x 2 = 108 combinations.
    forEachCombination(ANY, ANY, ANY, EITHER, EITHER, [&](const Streams& streams) {
        int rows = 0;
        for (const Row& row : ROWS)
            rows += has(row.inputs, streams.input) && has(row.outputs, streams.output) &&
                    has(row.errors, streams.error) &&
                    has(row.cursorAddressing, streams.cursorAddressing) &&
                    has(row.echoes, streams.echo);
        // 0 means a gap in the table, 2 or more an overlap. Terminal input, pipe output, file
        // error, no addressing and echo match only PlainLinesToPipeEchoedErrorElsewhere.
        EXPECT_EQ(rows, 1) << described(streams);
    });
}

}  // namespace
}  // namespace app
