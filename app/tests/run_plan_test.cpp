#include "app/run_plan.h"

#include <gtest/gtest.h>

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
constexpr StreamKind FILE_ = StreamKind::File;

const std::vector<StreamKind> ANY{TERMINAL, PIPE, FILE_};
const std::vector<StreamKind> NOT_A_TERMINAL{PIPE, FILE_};
const std::vector<bool> EITHER{true, false};

// One row of the README's table of the standard streams (and the plain line mode's
// variants): every combination of its cells gets the same plan.
struct Row {
    std::string name;
    std::vector<StreamKind> inputs;
    std::vector<StreamKind> outputs;
    std::vector<StreamKind> errors;
    std::vector<bool> cursorAddressing;
    std::vector<bool> echoes;
    RunPlan plan;
};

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
    return "?";
}

const Row ROWS[] = {
    // With cursor addressing.
    {"TerminalToTerminal",
     {TERMINAL},
     {TERMINAL},
     ANY,
     {true},
     EITHER,
     {Keys::Raw, Out::StandardOutput, Drawn::FromTheCursor, {}}},
    {"TerminalToPipeErrorOnTheTerminal",
     {TERMINAL},
     {PIPE},
     {TERMINAL},
     {true},
     EITHER,
     {Keys::RawKeepingOutputProcessing,
      Out::StandardError,
      Drawn::No,
      {.whole = true, .rowBeingTyped = true}}},
    {"TerminalToPipeErrorElsewhere",
     {TERMINAL},
     {PIPE},
     NOT_A_TERMINAL,
     {true},
     EITHER,
     {Keys::RawKeepingOutputProcessing,
      Out::KeysTerminalByName,
      Drawn::No,
      {.whole = true, .rowBeingTyped = true}}},
    {"TerminalToFileErrorOnTheTerminal",
     {TERMINAL},
     {FILE_},
     {TERMINAL},
     {true},
     EITHER,
     {Keys::Raw, Out::StandardError, Drawn::FromTheCursor, {.whole = true}}},
    {"TerminalToFileErrorElsewhere",
     {TERMINAL},
     {FILE_},
     NOT_A_TERMINAL,
     {true},
     EITHER,
     {Keys::Raw, Out::KeysTerminalByName, Drawn::FromTheCursor, {.whole = true}}},
    {"StreamToTerminal",
     NOT_A_TERMINAL,
     {TERMINAL},
     ANY,
     {true},
     EITHER,
     {Keys::Stream, Out::StandardOutput, Drawn::FromTheLastRow, {}}},
    {"StreamToPipeOrFile",
     NOT_A_TERMINAL,
     NOT_A_TERMINAL,
     ANY,
     EITHER,
     EITHER,
     {Keys::Stream, Out::StandardOutput, Drawn::No, {.whole = true}}},
    // Without cursor addressing: the plain line mode.
    {"PlainLinesOnTheTerminal",
     {TERMINAL},
     {TERMINAL},
     ANY,
     {false},
     EITHER,
     {Keys::Lines, Out::StandardOutput, Drawn::No, {.terminalShowingTypedLines = true}}},
    {"PlainLinesToPipeEchoedErrorOnTheTerminal",
     {TERMINAL},
     {PIPE},
     {TERMINAL},
     {false},
     {true},
     {Keys::LinesEndedInPlace,
      Out::StandardError,
      Drawn::No,
      {.whole = true,
       .rowBeingTyped = true,
       .rowEchoedByTheTerminal = true,
       .questionsAtOnce = true}}},
    {"PlainLinesToPipeEchoedErrorElsewhere",
     {TERMINAL},
     {PIPE},
     NOT_A_TERMINAL,
     {false},
     {true},
     {Keys::LinesEndedInPlace,
      Out::KeysTerminalByName,
      Drawn::No,
      {.whole = true,
       .rowBeingTyped = true,
       .rowEchoedByTheTerminal = true,
       .questionsAtOnce = true}}},
    {"PlainLinesToPipeNotEchoedErrorOnTheTerminal",
     {TERMINAL},
     {PIPE},
     {TERMINAL},
     {false},
     {false},
     {Keys::Lines, Out::StandardError, Drawn::No, {.whole = true, .questionsAtOnce = true}}},
    {"PlainLinesToPipeNotEchoedErrorElsewhere",
     {TERMINAL},
     {PIPE},
     NOT_A_TERMINAL,
     {false},
     {false},
     {Keys::Lines, Out::KeysTerminalByName, Drawn::No, {.whole = true, .questionsAtOnce = true}}},
    {"PlainLinesToFileErrorOnTheTerminal",
     {TERMINAL},
     {FILE_},
     {TERMINAL},
     {false},
     EITHER,
     {Keys::Lines,
      Out::StandardError,
      Drawn::No,
      {.whole = true, .terminalShowingTypedLines = true}}},
    {"PlainLinesToFileErrorElsewhere",
     {TERMINAL},
     {FILE_},
     NOT_A_TERMINAL,
     {false},
     EITHER,
     {Keys::Lines,
      Out::KeysTerminalByName,
      Drawn::No,
      {.whole = true, .terminalShowingTypedLines = true}}},
    {"StreamToTerminalWithoutCursorAddressing",
     NOT_A_TERMINAL,
     {TERMINAL},
     ANY,
     {false},
     EITHER,
     {Keys::Stream, Out::StandardOutput, Drawn::No, {.whole = true}}},
};

class RunPlanTable : public testing::TestWithParam<Row> {};

TEST_P(RunPlanTable, GivesTheRowsPlan) {
    const Row& row = GetParam();
    for (const StreamKind input : row.inputs) {
        for (const StreamKind output : row.outputs) {
            for (const StreamKind error : row.errors) {
                for (const bool cursorAddressing : row.cursorAddressing) {
                    for (const bool echo : row.echoes) {
                        SCOPED_TRACE(std::string("input ") + nameOf(input) + ", output " +
                                     nameOf(output) + ", error " + nameOf(error) +
                                     (cursorAddressing ? ", cursor addressing" : ", no cup") +
                                     (echo ? ", echo" : ", no echo"));
                        const RunPlan plan =
                            planRun({input, output, error, cursorAddressing, echo});
                        EXPECT_EQ(plan.keys, row.plan.keys);
                        EXPECT_EQ(plan.terminalOutput, row.plan.terminalOutput);
                        EXPECT_EQ(plan.drawn, row.plan.drawn);
                        EXPECT_EQ(plan.transcript, row.plan.transcript);
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(StandardStreams, RunPlanTable, testing::ValuesIn(ROWS),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

// The table's rows together hold every combination once: none is left untried, and no
// two rows disagree about one.
TEST(RunPlanRows, CoverEveryCombinationOnce) {
    for (const StreamKind input : ANY) {
        for (const StreamKind output : ANY) {
            for (const StreamKind error : ANY) {
                for (const bool cursorAddressing : EITHER) {
                    for (const bool echo : EITHER) {
                        int rows = 0;
                        for (const Row& row : ROWS) {
                            auto has = [](const auto& cells, auto value) {
                                for (const auto& cell : cells)
                                    if (cell == value) return true;
                                return false;
                            };
                            rows += has(row.inputs, input) && has(row.outputs, output) &&
                                    has(row.errors, error) &&
                                    has(row.cursorAddressing, cursorAddressing) &&
                                    has(row.echoes, echo);
                        }
                        EXPECT_EQ(rows, 1)
                            << nameOf(input) << " " << nameOf(output) << " " << nameOf(error) << " "
                            << cursorAddressing << " " << echo;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace app
