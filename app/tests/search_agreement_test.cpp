// `solve --start` against the dialogue itself: the same answers, typed into the dialogue
// on the screen model and written into a circuit file, give the same B, H, FMMC and flux
// to the last bit, and the same results screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/main_flow.h"
#include "batch/solve_command.h"
#include "console/run_end.h"
#include "dialogues/report.h"
#include "magnetics/series_solver.h"
#include "testing/model_console.h"
#include "testing/recorded_sessions.h"
#include "testing/screen_text.h"

namespace app {
namespace {

// The answers of one session, as typed: per column its menu number, L and S; the FMMA;
// the column the search varies and its starting induction.
struct Answers {
    struct Column {
        int code;
        std::string L;
        std::string S;
    };
    std::vector<Column> columns;
    std::string FMMA;
    int chosen = 1;
    std::string B;
};

// A recorded session's keys ('\r' ends each answer), from the opening screen to W.
Answers answersOf(std::string_view keys) {
    std::vector<std::string> lines;
    std::string line;
    for (char key : keys) {
        if (key == '\r' || key == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += key;
        }
    }
    Answers answers;
    const int count = std::stoi(lines.at(1));
    std::size_t at = 2;
    for (int k = 0; k < count; ++k, at += 3)
        answers.columns.push_back({std::stoi(lines.at(at)), lines.at(at + 1), lines.at(at + 2)});
    answers.FMMA = lines.at(at);
    answers.chosen = std::stoi(lines.at(at + 1));
    answers.B = lines.at(at + 2);
    return answers;
}

std::string dialogueKeys(const Answers& answers) {
    std::string keys = "\r" + std::to_string(answers.columns.size()) + "\r";
    for (const Answers::Column& column : answers.columns)
        keys += std::to_string(column.code) + "\r" + column.L + "\r" + column.S + "\r";
    return keys + answers.FMMA + "\r" + std::to_string(answers.chosen) + "\r" + answers.B + "\rW\r";
}

std::string circuitFile(const Answers& answers) {
    std::string file = "FMMA = " + answers.FMMA + "\n";
    for (const Answers::Column& column : answers.columns)
        file += "[[column]]\nmaterial = " + std::to_string(column.code) + "\nL = " + column.L +
                "\nS = " + column.S + "\n";
    return file;
}

std::vector<std::string> rowsOf(const console::Screen& screen) {
    std::vector<std::string> rows;
    for (int r = 1; r <= console::Screen::TEXT_ROWS; ++r)
        rows.push_back(testing_support::trimmedRow(screen, r));
    return rows;
}

float single(const nlohmann::json& value) {
    return static_cast<float>(value.get<double>());
}

// Runs both and compares; false when the dialogue found the circuit impossible.
bool agree(const Answers& answers) {
    testing_support::QuietConsole dialogue(dialogueKeys(answers));
    core::Circuit record;
    bool impossible = false;
    try {
        runMainFlow(record, dialogue.console);
    } catch (const console::RunEnded& ended) {
        // After CIRCUITO INPOSSIBILE the dialogue asks FMMA again, and the answers end.
        EXPECT_EQ(ended.ending, console::RunEnding::EndOfInput);
        impossible = true;
    }

    batch::SolveRequest request;
    request.fileName = "circuit.toml";
    request.start = std::to_string(answers.chosen) + ":" + answers.B;
    request.format = batch::OutputFormat::Json;
    const batch::CommandOutcome outcome = batch::solveCommand(request, circuitFile(answers));
    EXPECT_EQ(outcome.err, "");
    if (!outcome.err.empty()) return false;
    const nlohmann::json json = nlohmann::json::parse(outcome.out);
    if (impossible) {
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(json["stop"], "out-of-range");
        // The column the dialogue's message names.
        const std::string message = "CIRCUITO INPOSSIBILE, NELLA COLONNA ";
        std::string named;
        for (const std::string& row : rowsOf(dialogue.screen))
            if (row.starts_with(message))
                named = row.substr(row.find_first_not_of(" ", message.size()));
        EXPECT_EQ(named, std::to_string(json["column"].get<int>()));
        return false;
    }
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(record.FMMA, single(json["FMMA"]));
    EXPECT_EQ(record.FMMC, single(json["FMMC"]));
    EXPECT_EQ(record.flux, single(json["flux"]));
    const nlohmann::json& columns = json["columns"];
    EXPECT_EQ(columns.size(), answers.columns.size());
    core::Circuit shown;
    shown.NC = static_cast<float>(columns.size());
    shown.FMMA = single(json["FMMA"]);
    shown.FMMC = single(json["FMMC"]);
    shown.flux = single(json["flux"]);
    for (std::size_t i = 0; i < columns.size() && i < answers.columns.size(); ++i) {
        const core::Column& column = record.columns[i];
        EXPECT_EQ(column.material, columns[i]["material"]);
        EXPECT_EQ(column.L, single(columns[i]["L"]));
        EXPECT_EQ(column.S, single(columns[i]["S"]));
        EXPECT_EQ(column.B, single(columns[i]["B"])) << "column " << i + 1;
        EXPECT_EQ(column.H, single(columns[i]["H"])) << "column " << i + 1;
        shown.columns[i] = {columns[i]["material"], single(columns[i]["L"]),
                            single(columns[i]["S"]), single(columns[i]["B"]),
                            single(columns[i]["H"])};
    }
    // The results screen of those values is the one the dialogue ended on, where the
    // closing question below it may have scrolled its first rows away.
    testing_support::QuietConsole report;
    dialogues::printReport(shown, report.console);
    const std::vector<std::string> expected = rowsOf(report.screen);
    const std::vector<std::string> seen = rowsOf(dialogue.screen);
    std::size_t last = expected.size();
    while (last > 0 && expected[last - 1].empty()) --last;
    std::size_t lastSeen = seen.size();
    while (lastSeen > 0 && seen[lastSeen - 1] != expected[last - 1]) --lastSeen;
    EXPECT_GT(lastSeen, 0u) << "the summary row " << expected[last - 1];
    int compared = 0;
    for (std::size_t r = last; r-- > 0 && lastSeen > 0;) {
        const std::ptrdiff_t at =
            static_cast<std::ptrdiff_t>(r + lastSeen) - static_cast<std::ptrdiff_t>(last);
        if (at < 0) break;
        EXPECT_EQ(seen[static_cast<std::size_t>(at)], expected[r]) << "row " << r + 1;
        ++compared;
    }
    EXPECT_GE(compared, 2 * static_cast<int>(std::min<std::size_t>(columns.size(), 8)) + 3);
    return true;
}

TEST(SearchAgreement, TheRecordedSessionsGiveTheDialoguesResultsToTheBit) {
    for (std::string_view keys :
         {testing_support::TWO_COLUMN_SESSION, testing_support::TEN_COLUMN_SESSION,
          std::string_view("\r2\r4\r1\r0.01\r7\r0.001\r0.01\r1345.77\r1\r1.05\rW\r"),
          std::string_view("\r1\r1\r1\r1\r400\r1\r1.0\rW\r")}) {
        SCOPED_TRACE(circuitFile(answersOf(keys)));
        EXPECT_TRUE(agree(answersOf(keys)));
    }
}

// A decimal of up to `digits` significant digits, written as TOML and the dialogue both
// read it.
std::string decimal(double value, int digits) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    std::string written = text;
    if (written.find_first_of(".e") == std::string::npos) return written;
    if (written.find('.') == std::string::npos) written.insert(written.find('e'), ".0");
    return written;
}

// A thousand random circuits of one to ten columns, of every material, lengths and
// sections over four decades, an FMMA mostly within the range that has a solution, the search from
// a random induction in the range of a random iron column: the solved and the impossible ones
// alike.
TEST(SearchAgreement, RandomCircuitsGiveTheDialoguesResultsToTheBit) {
    std::mt19937 random(24);
    std::uniform_int_distribution<int> count(1, 10);
    std::uniform_int_distribution<int> code(1, 7);
    std::uniform_int_distribution<int> digits(1, 7);
    std::uniform_real_distribution<double> exponent(-3, 1);
    std::uniform_real_distribution<double> unit(0, 1);
    const double lowest[] = {0.1, 0.1, 0.1, 0.1, 0.1, 1.0};
    const double highest[] = {2.5, 2.5, 1.2, 2.5, 2.0, 1.7};
    int solved = 0;
    int impossible = 0;
    while (solved + impossible < 1000) {
        Answers answers;
        std::vector<int> iron;
        // Sections near one another, as in most circuits, so that the ranges of the
        // columns' materials mostly leave some flux to them all.
        const double section = std::pow(10, exponent(random) - 1);
        for (int n = count(random); n > 0; --n) {
            const int c = code(random);
            if (c != 7) iron.push_back(static_cast<int>(answers.columns.size()) + 1);
            answers.columns.push_back(
                {c, decimal(std::pow(10, exponent(random)), digits(random)),
                 decimal(section * std::pow(10, 0.2 * unit(random)), digits(random))});
        }
        if (iron.empty()) continue;
        answers.chosen = iron[static_cast<std::size_t>(random() % iron.size())];
        const int material = answers.columns[static_cast<std::size_t>(answers.chosen - 1)].code;
        const double low = lowest[material - 1];
        const double high = highest[material - 1];
        answers.B = decimal(low + (high - low) * unit(random), 3);
        // Mostly an FMMA with an exact solution, so that most searches can end solved.
        magnetics::SeriesCircuit circuit;
        for (const Answers::Column& column : answers.columns)
            circuit.push_back({magnetics::catalogueCurveMaterials()[column.code - 1],
                               std::stod(column.L), std::stod(column.S)});
        const magnetics::SeriesSolver solver(circuit);
        const magnetics::FeasibleRange& range = solver.feasible();
        const double FMMA = !range.empty() && unit(random) < 0.8
                                ? range.FMMAmin + (range.FMMAmax - range.FMMAmin) * unit(random)
                                : std::pow(10, 5 * unit(random));
        answers.FMMA = decimal(FMMA, digits(random));
        SCOPED_TRACE(circuitFile(answers) + "start " + std::to_string(answers.chosen) + ":" +
                     answers.B);
        if (agree(answers)) {
            ++solved;
        } else {
            ++impossible;
        }
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(solved, 300);
    EXPECT_GT(impossible, 50);
    std::printf("%d circuits solved alike, %d found impossible alike\n", solved, impossible);
}

}  // namespace
}  // namespace app
