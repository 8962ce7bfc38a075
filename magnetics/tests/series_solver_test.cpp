#include "magnetics/series_solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "magnetics/magnetization_curves.h"

namespace magnetics {
namespace {

const CurveMaterial& material(int menuCode) {
    return catalogueCurveMaterials()[static_cast<std::size_t>(menuCode - 1)];
}
SeriesColumn column(int menuCode, double L, double S) {
    return {material(menuCode), L, S};
}

constexpr double AIR_FACTOR = static_cast<double>(AIR_GAP_SECTION_FACTOR);
constexpr double MU = static_cast<double>(MU0);

// Plain sheet steel, 1 m by 0.01 m^2, and an air gap of 1 mm with the same section: at
// 0.0105 Wb the sheet is at 1.05 T (H halfway between 470 and 630 A/m) and the gap at
// 0.0105 / (0.01 x 1.05) T.
TEST(SeriesSolver, TheMagnetomotiveForceAFluxNeedsByHand) {
    const SeriesSolver solver({column(4, 1, 0.01), column(7, 0.001, 0.01)});
    const Solution solution = solver.atFlux(0.0105);
    ASSERT_EQ(solution.status, SolutionStatus::Solved);
    ASSERT_EQ(solution.state.columns.size(), 2u);
    const double gapB = 0.0105 / (0.01 * AIR_FACTOR);
    const double sheetH = 160 * (1.05 - 1.0) / (static_cast<double>(1.1f) - 1.0) + 470;
    EXPECT_DOUBLE_EQ(solution.state.columns[0].B, 1.05);
    EXPECT_DOUBLE_EQ(solution.state.columns[0].H, sheetH);
    EXPECT_DOUBLE_EQ(solution.state.columns[1].B, gapB);
    EXPECT_DOUBLE_EQ(solution.state.columns[1].H, gapB / MU);
    EXPECT_DOUBLE_EQ(solution.state.FMMC, sheetH + 0.001 * gapB / MU);
    EXPECT_NEAR(solution.state.FMMC, 1345.77, 0.01);

    const Solution exact = solver.forFmma(solution.state.FMMC);
    ASSERT_EQ(exact.status, SolutionStatus::Solved);
    EXPECT_NEAR(exact.state.flux, 0.0105, 0.0105 * 1e-12);

    const Solution fromInduction = solver.atInduction(2, gapB);
    ASSERT_EQ(fromInduction.status, SolutionStatus::Solved);
    EXPECT_EQ(fromInduction.state.columns[1].B, gapB) << "the induction given, as given";
    EXPECT_NEAR(fromInduction.state.flux, 0.0105, 1e-15);
}

SeriesCircuit randomCircuit(std::mt19937& random) {
    std::uniform_int_distribution<int> count(1, 10);
    std::uniform_int_distribution<int> code(1, 7);
    std::uniform_real_distribution<double> exponent(-3, 1);
    SeriesCircuit circuit;
    for (int n = count(random); n > 0; --n)
        circuit.push_back(column(code(random), std::pow(10, exponent(random)),
                                 std::pow(10, exponent(random) - 1)));
    return circuit;
}

// From a flux to its FMMC, and from that FMMC back to the flux, over random circuits and
// fluxes anywhere in the feasible range, the bounds included: the exact solution finds
// the flux again, and FMMC equals FMMA to far better than one part in 10^9.
TEST(SeriesSolver, TheExactFluxOfAnFmmaIsTheFluxThatNeedsIt) {
    std::mt19937 random(20270103);
    int solved = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        const SeriesSolver solver(randomCircuit(random));
        const FeasibleRange& range = solver.feasible();
        if (range.empty()) continue;
        const double top = std::isinf(range.highest.flux) ? 1.0 : range.highest.flux;
        std::uniform_real_distribution<double> between(range.lowest.flux, top);
        for (double flux : {between(random), between(random), range.lowest.flux, top}) {
            if (flux <= 0) continue;
            const Solution direct = solver.atFlux(flux);
            ASSERT_EQ(direct.status, SolutionStatus::Solved) << trial;
            const double FMMA = direct.state.FMMC;
            const Solution exact = solver.forFmma(FMMA);
            ASSERT_EQ(exact.status, SolutionStatus::Solved) << trial;
            EXPECT_NEAR(exact.state.flux, flux, flux * 1e-12) << trial;
            EXPECT_NEAR(exact.state.FMMC, FMMA, FMMA * 1e-12) << trial;
            ASSERT_EQ(exact.state.columns.size(), solver.circuit().size());
            for (std::size_t i = 0; i < exact.state.columns.size(); ++i) {
                const SeriesColumn& c = solver.circuit()[i];
                EXPECT_TRUE(c.material.admits(exact.state.columns[i].B)) << trial;
                EXPECT_NEAR(exact.state.columns[i].B * c.S * (c.material.air ? AIR_FACTOR : 1),
                            exact.state.flux, exact.state.flux * 1e-12);
            }
            ++solved;
        }
    }
    EXPECT_GT(solved, 2000);
}

// Cast iron (up to 1.2 T) of 0.01 m^2 with grain-oriented sheet (from 1.0 T) of 0.02 m^2:
// the sheet needs at least 0.02 Wb, the iron takes at most 0.012 Wb.
TEST(SeriesSolver, TheFeasibleRangeNamesTheColumnAndBoundOfEachEnd) {
    const SeriesSolver none({column(3, 1, 0.01), column(6, 1, 0.02)});
    EXPECT_TRUE(none.feasible().empty());
    EXPECT_EQ(none.feasible().lowest.column, 2);
    EXPECT_EQ(none.feasible().lowest.induction, static_cast<double>(1.0f));
    EXPECT_EQ(none.feasible().highest.column, 1);
    EXPECT_EQ(none.feasible().highest.induction, static_cast<double>(1.2f));
    EXPECT_EQ(none.forFmma(1000).status, SolutionStatus::OutsideFeasibleRange);

    // Grain-oriented sheet of 0.01 m^2 and cast iron of 0.01 m^2 between two gaps: the
    // flux lies between 0.01 Wb (the sheet at 1.0 T) and 0.012 Wb (the iron at 1.2 T).
    const SeriesSolver some(
        {column(7, 0.001, 0.01), column(6, 0.5, 0.01), column(3, 0.5, 0.01), column(7, 1, 1)});
    const FeasibleRange& range = some.feasible();
    ASSERT_FALSE(range.empty());
    EXPECT_EQ(range.lowest.column, 2);
    EXPECT_EQ(range.highest.column, 3);
    EXPECT_DOUBLE_EQ(range.lowest.flux, 0.01);
    EXPECT_DOUBLE_EQ(range.highest.flux, static_cast<double>(1.2f) * 0.01);
    EXPECT_EQ(range.FMMAmin, some.atFlux(range.lowest.flux).state.FMMC);
    EXPECT_EQ(range.FMMAmax, some.atFlux(range.highest.flux).state.FMMC);

    const Solution bottom = some.forFmma(range.FMMAmin);
    ASSERT_EQ(bottom.status, SolutionStatus::Solved);
    EXPECT_EQ(bottom.state.columns[1].B, static_cast<double>(1.0f)) << "the bound itself";
    const Solution top = some.forFmma(range.FMMAmax);
    ASSERT_EQ(top.status, SolutionStatus::Solved);
    EXPECT_EQ(top.state.columns[2].B, static_cast<double>(1.2f));
    EXPECT_EQ(top.state.columns[2].H, 20000) << "cast iron's last point, not the 0 after it";
    for (double outside : {std::nextafter(range.FMMAmin, 0.0), std::nextafter(range.FMMAmax, 1e9)})
        EXPECT_EQ(some.forFmma(outside).status, SolutionStatus::OutsideFeasibleRange);
}

TEST(SeriesSolver, ACircuitOfAirAloneHasASolutionForEveryPositiveFmma) {
    const SeriesSolver air({column(7, 0.002, 0.01), column(7, 0.003, 0.02)});
    EXPECT_FALSE(air.feasible().empty());
    EXPECT_EQ(air.feasible().lowest.column, 0);
    EXPECT_EQ(air.feasible().highest.column, 0);
    const double perWeber = (0.002 / (0.01 * AIR_FACTOR) + 0.003 / (0.02 * AIR_FACTOR)) / MU;
    for (double FMMA : {1e-6, 1.0, 1234.5, 1e12}) {
        const Solution solution = air.forFmma(FMMA);
        ASSERT_EQ(solution.status, SolutionStatus::Solved) << FMMA;
        EXPECT_NEAR(solution.state.flux, FMMA / perWeber, FMMA / perWeber * 1e-14);
        EXPECT_NEAR(solution.state.FMMC, FMMA, FMMA * 1e-14);
    }
}

// The first column outside its range is named, whether a flux or an induction is given.
TEST(SeriesSolver, AFluxOrInductionOutsideAColumnsRangeNamesTheColumn) {
    // Forged iron 0.1 to 2.5 T on 0.01 m^2, cast iron to 1.2 T on 0.01 m^2, silicon
    // sheet to 2.0 T on 0.005 m^2.
    const SeriesSolver solver({column(1, 1, 0.01), column(3, 1, 0.01), column(5, 1, 0.005)});
    struct Case {
        double flux;
        int column;
    };
    for (const Case& c : {Case{0.0005, 1}, Case{0.0115, 3}, Case{0.0125, 2}, Case{0.03, 1}}) {
        const Solution solution = solver.atFlux(c.flux);
        EXPECT_EQ(solution.status, SolutionStatus::InductionOutOfRange) << c.flux;
        EXPECT_EQ(solution.column, c.column) << c.flux;
    }
    EXPECT_EQ(solver.atFlux(0.01).status, SolutionStatus::Solved);

    EXPECT_EQ(solver.atInduction(2, 1.3).column, 2) << "the column given, outside its range";
    EXPECT_EQ(solver.atInduction(1, 1.15).column, 3) << "another column, outside its range";
    const Solution atBound = solver.atInduction(3, static_cast<double>(2.0f));
    ASSERT_EQ(atBound.status, SolutionStatus::Solved);
    EXPECT_EQ(atBound.state.columns[2].H, 51000) << "silicon sheet's last point";
}

CurveMaterial ownMaterial(std::vector<double> B, std::vector<double> H) {
    CurveMaterial material;
    material.name = "OWN";
    material.minInduction = B.front();
    material.maxInduction = B.back();
    material.B = std::move(B);
    material.H = std::move(H);
    return material;
}

// Circuits at the ends of the double's range: each is solved with FMMC equal to FMMA to
// one part in 10^9, or said to be beyond the range or the precision of a double.
TEST(SeriesSolver, ExtremeCircuitsAreSolvedExactlyOrSaidToBeBeyondADouble) {
    struct Case {
        const char* what;
        SeriesCircuit circuit;
        double FMMA;
        SolutionStatus status;
    };
    const Case cases[] = {
        {"cast iron between 0.3 and 0.4 T near the largest double",
         {column(3, 1e305, 1300)},
         1e308,
         SolutionStatus::Solved},
        {"a section near 1e281, whose flux span times the FMMA overflows",
         {column(4, 7.76806e111, 2.65699e281)},
         2.525221826157417e115,
         SolutionStatus::Solved},
        {"a section near 1e-241, whose flux span times the FMMA vanishes",
         {column(4, 1.75579e-180, 2.60146e-241)},
         1.1380923270377531e-175,
         SolutionStatus::Solved},
        {"H up to 1e300 over B up to 1e10",
         {{ownMaterial({1, 1e10}, {1, 1e300}), 1, 1}},
         5e299,
         SolutionStatus::Solved},
        {"B and H near 1e-200",
         {{ownMaterial({1e-200, 3e-200}, {1e-200, 3e-200}), 1, 1}},
         2e-200,
         SolutionStatus::Solved},
        {"a huge gap whose induction is below the smallest double",
         {column(7, 9.65305e101, 5.64133e292)},
         2.06302e-303,
         SolutionStatus::BeyondDoubleRange},
        {"cast iron whose FMMC at 0.5 T is beyond the largest double",
         {column(3, 1e305, 1)},
         1.5e308,
         SolutionStatus::BeyondDoubleRange},
        {"H from 1 to 1e300 between two neighbouring doubles of B",
         {{ownMaterial({1, std::nextafter(1.0, 2.0)}, {1, 1e300}), 1, 1}},
         1e10,
         SolutionStatus::BeyondDoublePrecision},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SeriesSolver solver(c.circuit);
        const Solution solution = solver.forFmma(c.FMMA);
        ASSERT_EQ(solution.status, c.status);
        if (c.status != SolutionStatus::Solved) continue;
        EXPECT_NEAR(solution.state.FMMC, c.FMMA, c.FMMA * 1e-9);
        const SeriesColumn& first = c.circuit.front();
        EXPECT_NEAR(solution.state.columns[0].B * first.S * (first.material.air ? AIR_FACTOR : 1),
                    solution.state.flux, solution.state.flux * 1e-12);
    }
}

// Random circuits with lengths and sections anywhere from 1e-300 to 1e300, and an FMMA
// anywhere in the feasible range: each is solved exactly or said to be beyond a double,
// and most are solved.
TEST(SeriesSolver, CircuitsAcrossTheDoublesRangeAreSolvedExactlyOrRefused) {
    std::mt19937 random(20270104);
    std::uniform_int_distribution<int> count(1, 4);
    std::uniform_int_distribution<int> code(1, 7);
    std::uniform_real_distribution<double> exponent(-300, 300);
    std::uniform_real_distribution<double> unit(0, 1);
    int tried = 0;
    int solved = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        SeriesCircuit circuit;
        for (int n = count(random); n > 0; --n)
            circuit.push_back(column(code(random), std::pow(10, exponent(random)),
                                     std::pow(10, exponent(random))));
        const SeriesSolver solver(circuit);
        const FeasibleRange& range = solver.feasible();
        if (range.empty() || !(range.FMMAmin > 0) || !std::isfinite(range.FMMAmax)) continue;
        const double FMMA =
            std::exp(std::lerp(std::log(range.FMMAmin), std::log(range.FMMAmax), unit(random)));
        if (!(FMMA >= range.FMMAmin && FMMA <= range.FMMAmax)) continue;
        ++tried;
        const Solution solution = solver.forFmma(FMMA);
        if (solution.status == SolutionStatus::BeyondDoubleRange ||
            solution.status == SolutionStatus::BeyondDoublePrecision)
            continue;
        ASSERT_EQ(solution.status, SolutionStatus::Solved) << trial;
        EXPECT_NEAR(solution.state.FMMC, FMMA, FMMA * 1e-9) << trial;
        ++solved;
    }
    EXPECT_GT(tried, 2000);
    EXPECT_GT(solved, tried * 9 / 10);
}

TEST(SeriesSolver, AResultBeyondTheRangeOfADoubleIsSaidSo) {
    const SeriesSolver huge({column(1, 1e305, 1), column(7, 1e300, 1e-300)});
    EXPECT_EQ(huge.atFlux(1).status, SolutionStatus::BeyondDoubleRange);
    const SeriesSolver air({column(7, 1e-300, 1e300)});
    EXPECT_EQ(air.forFmma(1e300).status, SolutionStatus::BeyondDoubleRange);
}

}  // namespace
}  // namespace magnetics
