#pragma once

#include <vector>

#include "magnetics/series_circuit.h"

namespace magnetics {

// A bound of the flux that a column's admissible range sets: the flux at which the
// column's induction lies on the bound.
struct FluxBound {
    double flux = 0;       // Wb
    int column = 0;        // from 1; 0 when no iron column sets it (a circuit of air)
    double induction = 0;  // T, the bound of that column's material
};

// The fluxes every column admits, and the FMMA values that have a solution: those
// between FMMC at the lowest flux and FMMC at the highest. Empty when the bounds leave
// no flux at all. A circuit of air alone admits every flux above 0, and every FMMA.
struct FeasibleRange {
    FluxBound lowest;   // the largest lower bound over the iron columns
    FluxBound highest;  // the smallest upper bound
    double FMMAmin = 0;
    double FMMAmax = 0;

    bool empty() const { return lowest.flux > highest.flux; }
    bool holds(double FMMA) const { return !empty() && FMMAmin <= FMMA && FMMA <= FMMAmax; }
};

enum class SolutionStatus {
    Solved,
    OutsideFeasibleRange,   // the FMMA has no solution: see the feasible range
    InductionOutOfRange,    // the flux or induction given takes a column outside its range
    BeyondDoubleRange,      // a result too large (or too small) for a double
    BeyondDoublePrecision,  // FMMC so steep that no flux a double holds gives the FMMA
};

struct Solution {
    SolutionStatus status = SolutionStatus::Solved;
    CircuitState state;  // when solved
    int column = 0;      // for InductionOutOfRange: the first such column, from 1
};

// Solves one circuit in double precision, for as many points as asked. What every
// solution shares (the bounds of the flux, and the fluxes at which a column's induction
// reaches a point of its curve, with FMMC there) is worked out once here; a solution
// after that is a binary search and one evaluation.
//
// FMMC rises with the flux and is linear between two of those fluxes, since each column's
// induction is the flux over its section and its H linear in the induction between two
// curve points. So the flux for an FMMA is found exactly, by interpolation on the one
// piece where FMMC reaches it.
class SeriesSolver {
  public:
    explicit SeriesSolver(SeriesCircuit circuit);

    const SeriesCircuit& circuit() const { return circuit_; }
    const FeasibleRange& feasible() const { return feasible_; }

    // The flux at which FMMC equals FMMA (positive) to one part in 10^9, with every
    // column's B and H.
    Solution forFmma(double FMMA) const;
    // Every column's B and H, and FMMC, at the given flux (positive): the magnetomotive
    // force the flux needs.
    Solution atFlux(double flux) const;
    // The same for the flux that gives induction B in `column` (from 1).
    Solution atInduction(int column, double B) const;

    // The flux that gives induction B in `column` (from 1), and the induction a flux gives
    // there: over its section, enlarged for air.
    double fluxOf(int column, double B) const { return B * divisors_[index(column)]; }
    double inductionOf(int column, double flux) const { return flux / divisors_[index(column)]; }

  private:
    static std::size_t index(int column) { return static_cast<std::size_t>(column - 1); }
    // FMMC at a flux within the feasible range, each column's state written to `states`
    // when given; column `fixed` (from 0) at induction `fixedB` instead of its own.
    double fmmcAt(double flux, std::vector<ColumnState>* states, int fixed = -1,
                  double fixedB = 0) const;
    Solution stateAt(double flux, int fixed = -1, double fixedB = 0) const;
    // The first column, from 1, that does not admit the flux, leaving out `skipped`
    // (from 0); 0 when each does.
    int firstColumnRefusing(double flux, int skipped = -1) const;

    SeriesCircuit circuit_;
    std::vector<double> divisors_;  // of the flux, per column: S, enlarged for air
    // The fluxes each column admits: its material's bounds times its section.
    std::vector<double> lowestFlux_;
    std::vector<double> highestFlux_;
    FeasibleRange feasible_;
    bool airOnly_ = true;
    // Rising fluxes from the lowest to the highest bound, with FMMC at each: between two
    // of them FMMC is linear.
    std::vector<double> knots_;
    std::vector<double> knotFmmc_;
    double airSlope_ = 0;  // FMMC per weber of a circuit of air alone
};

}  // namespace magnetics
