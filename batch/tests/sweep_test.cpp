/*
 * Runs sweeps over small circuits whose answers can be worked out by hand, and looks for the knee
 * of their characteristic. runSweep takes a solver, the quantity to vary, a range and a format,
 * hands the text piece by piece to a callback that can stop it, and fills a SweepSummary with the
 * counts and, on request, the points. Most tests collect the pieces with sweepText and then split
 * them into lines and cells.
 */
#include "batch/sweep.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "batch/characteristic_knee.h"
#include "batch/sweep_rows.h"
#include "magnetics/curve_material.h"
#include "magnetics/magnetization_curves.h"

namespace batch {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One column of a material whose field is easy to follow: 200 A/m per T up to 1 T (a
// straight line through the origin), then ten times as steep. 1 m long, 1e-3 m²: the
// FMMA is H, the flux a thousandth of B.
magnetics::SeriesCircuit steepening() {
    magnetics::CurveMaterial material;
    material.name = "STEEPENING";
    // The slopes are 100 / 0.5 = 200 A/m per T, then 1000 / 0.5 = 2000. Over 1 m and 1e-3 m² the
    // ends mean an FMMA of 100 to 1200 and a flux of 0.0005 to 0.0015 Wb, which the feasible
    // ranges below repeat.
    material.B = {0.5, 1.0, 1.5};
    material.H = {100, 200, 1200};
    // The limits equal the first and last B of the curve, so a change to the points must be made
    // here as well.
    material.minInduction = 0.5;
    material.maxInduction = 1.5;
    return {{material, 1.0, 1e-3}};
}

// An air gap after it: a second column, solved at every flux.
magnetics::SeriesCircuit withAGap() {
    magnetics::SeriesCircuit circuit = steepening();
    // Relies on air being the last material of the catalogue. The gap is 1e-4 m long with the
    // iron's section.
    circuit.push_back({magnetics::catalogueCurveMaterials().back(), 1e-4, 1e-3});
    return circuit;
}

std::string sweepText(const magnetics::SeriesSolver& solver, SweepQuantity quantity,
                      const std::string& range, SweepFormat format, SweepSummary& summary) {
    // The range must be a valid FROM:TO:STEP: for a refused one the std::get below throws.
    const auto sweep = sweepRangeOf(range, std::nullopt);
    std::string out;
    // The callback returns true to go on, and the last argument asks for the points to be kept in
    // the summary.
    runSweep(
        solver, quantity, std::get<SweepRange>(sweep), format,
        [&](std::string_view piece) {
            out += piece;
            return true;
        },
        summary, true);
    return out;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // The newline at the end of the output adds no empty line, while a blank line in the middle is
    // kept.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The cells of a CSV row.
std::vector<std::string> cellsOf(const std::string& row) {
    // Empty cells count: ",0.0004,," splits into four, three of them empty. Quotes are not
    // handled, so a cell must not hold a comma.
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t comma; (comma = row.find(',', start)) != std::string::npos; start = comma + 1)
        cells.push_back(row.substr(start, comma - start));
    // What follows the last comma, or the whole row when there is none.
    cells.push_back(row.substr(start));
    return cells;
}

// A solved CSV row holds these numbers, each written so that it reads back to the double
// (to the last bits the solver's interpolation leaves).
void expectRow(const std::string& row, const std::vector<double>& numbers) {
    const std::vector<std::string> cells = cellsOf(row);
    // The extra cell is the solution column. A wrong count leaves only this helper, not the
    // calling test.
    ASSERT_EQ(cells.size(), numbers.size() + 1) << row;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        EXPECT_NEAR(std::stod(cells[i]), numbers[i], std::abs(numbers[i]) * 1e-14) << row;
    EXPECT_EQ(cells.back(), "solved");
}

TEST(Sweep, CsvHasAHeaderWithUnitsAndARowAPointUnsolvedOnesSayingWhy) {
    // 50 At is below the 100 this circuit needs, so one of the five points has no solution. 250 At
    // lies on the steep part: B = 1 + 50 / 2000 = 1.025 T.
    const magnetics::SeriesSolver solver(steepening());
    SweepSummary summary;
    const std::vector<std::string> lines =
        linesOf(sweepText(solver, SweepQuantity::Fmma, "50:250:50", SweepFormat::Csv, summary));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "FMMA (ampere-turns),flux (Wb),B1 (T),H1 (A/m),solution");
    EXPECT_EQ(lines[1], "50,,,,no solution: FMMA outside the feasible range");
    EXPECT_EQ(lines[3], "150,0.00075,0.75,150,solved");  // the shortest form of each
    expectRow(lines[2], {100, 0.0005, 0.5, 100});
    expectRow(lines[4], {200, 0.001, 1, 200});
    expectRow(lines[5], {250, 0.001025, 1.025, 250});
    EXPECT_EQ(summary.total, 5u);
    EXPECT_EQ(summary.solved, 4u);
    ASSERT_EQ(summary.points.size(), 5u);
    // Unsolved points are kept in their place, so the indices of points match the rows after the
    // header.
    EXPECT_FALSE(summary.points[0].solved());
    EXPECT_EQ(summary.points[2].fmma, 150);
    EXPECT_DOUBLE_EQ(summary.points[2].flux, 0.00075);
}

TEST(Sweep, AFluxSweepGivesTheFmmaEachFluxNeedsAndNamesTheColumnOutOfRange) {
    // The three fluxes mean 0.4, 1 and 1.6 T in the iron, whose range is 0.5 to 1.5, so only the
    // middle one is solved.
    const magnetics::SeriesSolver solver(withAGap());
    SweepSummary summary;
    const std::vector<std::string> lines = linesOf(
        sweepText(solver, SweepQuantity::Flux, "0.0004:0.0016:0.0006", SweepFormat::Csv, summary));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "FMMA (ampere-turns),flux (Wb),B1 (T),H1 (A/m),B2 (T),H2 (A/m),solution");
    // The flux's own text is taken from the row, as this line is about the empty cells around it;
    // its value is checked next.
    EXPECT_EQ(lines[1], "," + cellsOf(lines[1])[1] +
                            ",,,,,no solution: column 1 outside its induction range");
    EXPECT_NEAR(std::stod(cellsOf(lines[1])[1]), 0.0004, 1e-18);
    // 1 T in the iron, 200 A/m; the gap's section 5 % larger.
    const double gapB = 1.0 / static_cast<double>(magnetics::AIR_GAP_SECTION_FACTOR);
    // About 0.952 T and 757881 A/m, so the gap adds some 75.8 At to the 200 of the iron.
    const double gapH = gapB / static_cast<double>(magnetics::MU0);
    expectRow(lines[2], {200 + gapH * 1e-4, 0.001, 1, 200, gapB, gapH});
    EXPECT_THAT(lines[3], HasSubstr(",,,,,no solution: column 1 outside its induction range"));
    EXPECT_EQ(summary.solved, 1u);
    // The FMMA of an unsolved point is NaN, which compares unequal even to itself, hence isnan.
    // The flux that was asked for stays.
    EXPECT_TRUE(std::isnan(summary.points[0].fmma));
    EXPECT_EQ(summary.points[0].flux, 0.0004);
}

TEST(Sweep, TheTextTableIsAlignedAndSaysWhichFmmaHasASolution) {
    const magnetics::SeriesSolver solver(steepening());
    SweepSummary summary;
    const std::string text =
        sweepText(solver, SweepQuantity::Fmma, "50:1450:700", SweepFormat::Text, summary);
    // Pins the whole table with its blank line and closing sentence. The reason for an unsolved
    // point takes the place of its other columns. For 750 At, B = 1 + 550 / 2000 = 1.275 T.
    EXPECT_THAT(linesOf(text),
                ElementsAre("          FMMA          flux            B1            H1",
                            "  ampere-turns            Wb             T           A/m",
                            "            50                no solution: FMMA outside the "
                            "feasible range",
                            "           750      0.001275         1.275           750",
                            "          1450                no solution: FMMA outside the "
                            "feasible range",
                            "",
                            "the FMMA values with a solution: 100 to 1200 ampere-turns (flux "
                            "0.0005 to 0.0015 Wb)"));
}

TEST(Sweep, JsonIsOneObjectWithThePointsAndTheFeasibleRange) {
    const magnetics::SeriesSolver solver(steepening());
    SweepSummary summary;
    const std::string text =
        sweepText(solver, SweepQuantity::Fmma, "50:150:50", SweepFormat::Json, summary);
    const nlohmann::json json = nlohmann::json::parse(text);
    EXPECT_EQ(json["sweep"], "FMMA");
    EXPECT_EQ(json["columns"][0]["material"], "STEEPENING");
    ASSERT_EQ(json["points"].size(), 3u);
    EXPECT_EQ(json["points"][0]["solved"], false);
    // An unsolved point still has its flux member, holding null.
    EXPECT_TRUE(json["points"][0]["flux"].is_null());
    EXPECT_EQ(json["points"][0]["FMMA"], 50);
    EXPECT_EQ(json["points"][2]["flux"], 0.00075);
    EXPECT_EQ(json["points"][2]["columns"][0]["B"], 0.75);
    EXPECT_EQ(json["points"][2]["columns"][0]["H"], 150);
    // At the top level solved is the number of solved points, here 100 and 150 At, while within a
    // point it is true or false.
    EXPECT_EQ(json["solved"], 2);
    EXPECT_EQ(json["feasible"]["FMMA"], nlohmann::json({100, 1200}));
    EXPECT_EQ(json["feasible"]["flux"], nlohmann::json({0.0005, 0.0015}));
}

TEST(Sweep, ALongSweepGoesOutInPiecesAndStopsWhenTheOutputIsGone) {
    const magnetics::SeriesSolver solver(steepening());
    // The ends are exactly the feasible ones, so all 20000 points have a solution and the rows are
    // long enough in total to need several pieces.
    const auto range = std::get<SweepRange>(sweepRangeOf("100:1200", 20000));
    std::vector<std::size_t> pieces;
    SweepSummary summary;
    EXPECT_TRUE(runSweep(
        solver, SweepQuantity::Fmma, range, SweepFormat::Csv,
        [&](std::string_view piece) {
            pieces.push_back(piece.size());
            return true;
        },
        summary, false));
    // Text gathered into a single piece at the end would fail here.
    EXPECT_GT(pieces.size(), 5u);
    EXPECT_TRUE(summary.points.empty());  // not kept without a picture
    EXPECT_EQ(summary.solved, 20000u);

    int calls = 0;
    SweepSummary stopped;
    EXPECT_FALSE(runSweep(
        solver, SweepQuantity::Fmma, range, SweepFormat::Csv,
        [&](std::string_view) { return ++calls < 2; }, stopped, false));
    // After the refusal the callback must not be called again, and the summary below counts fewer
    // points than the range has.
    EXPECT_EQ(calls, 2);
    EXPECT_LT(stopped.total, 20000u);
}

TEST(CharacteristicKnee, IsWhereTenPercentMoreFluxNeedsFiftyPercentMoreFmma) {
    // Below 1 T, H ∝ B; above, H = 200 + 2000 (B - 1): H(1.1 B) = 1.5 H(B) at B = 18/19.
    const magnetics::SeriesSolver solver(steepening());
    const std::optional<plots::Knee> knee = characteristicKnee(solver);
    ASSERT_TRUE(knee.has_value());
    // From 300 B = 2200 B - 1800 follows B = 18/19, about 0.947 T. There H is 189.5 A/m, and at
    // 1.1 B, about 1.042 T, it is 284.2, which is 1.5 times as much.
    EXPECT_NEAR(knee->flux, 1e-3 * 18 / 19, 1e-15);
    EXPECT_NEAR(knee->fmma, 200.0 * 18 / 19, 1e-9);

    // With the gap the iron's bend is diluted: the knee comes later, and still obeys the rule.
    const magnetics::SeriesSolver gapped(withAGap());
    const std::optional<plots::Knee> later = characteristicKnee(gapped);
    ASSERT_TRUE(later.has_value());
    // The gap adds about 75.8 At per tesla of iron on both sides of the rule, which moves the knee
    // to about 0.963 T.
    EXPECT_GT(later->flux, knee->flux);
    // Applies the definition directly: the FMMC at a flux ten percent higher, over the FMMA at the
    // knee.
    const double fmmcAbove = gapped.atFlux(1.1 * later->flux).state.FMMC;
    EXPECT_NEAR(fmmcAbove / later->fmma, 1.5, 1e-9);
}

TEST(CharacteristicKnee, NoneWithoutIronOrWithoutTheBend) {
    // In air H is proportional to B, so ten percent more flux needs ten percent more FMMA, a ratio
    // of 1.1 that never reaches 1.5.
    magnetics::SeriesCircuit air = {{magnetics::catalogueCurveMaterials().back(), 1e-3, 1e-3}};
    EXPECT_FALSE(characteristicKnee(magnetics::SeriesSolver(air)).has_value());
    magnetics::SeriesCircuit straight = steepening();
    // Keeps just the line through the origin, whose ratio is 1.1 as well. B, H and the upper limit
    // are shortened together so that the curve still ends where its range does.
    straight[0].material.B = {0.5, 1.0};
    straight[0].material.H = {100, 200};
    straight[0].material.maxInduction = 1.0;
    EXPECT_FALSE(characteristicKnee(magnetics::SeriesSolver(straight)).has_value());
}

}  // namespace
}  // namespace batch
