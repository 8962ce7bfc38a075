#include "magnetics/series_solver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "magnetics/magnetization_curves.h"

namespace magnetics {

namespace {

constexpr double INFINITE_FLUX = std::numeric_limits<double>::infinity();

bool finite(double value) {
    return std::isfinite(value);
}

// Every quantity of a solution is above 0: one that is 0, below the smallest normal
// double (where its digits are lost one by one) or infinite is beyond the double's range.
bool representable(double value) {
    return std::isnormal(value) && value > 0;
}

// How close FMMC must come to FMMA for the flux to be its solution.
constexpr double EXACTNESS = 1e-9;

// Where FMMC rises so steeply that the fluxes a double holds, one next to the other, give
// FMMC values further apart than that, no flux solves the circuit.
Solution agreeing(Solution solution, double FMMA) {
    if (solution.status == SolutionStatus::Solved &&
        !(std::abs(solution.state.FMMC - FMMA) <= FMMA * EXACTNESS))
        solution.status = SolutionStatus::BeyondDoublePrecision;
    return solution;
}

}  // namespace

SeriesSolver::SeriesSolver(SeriesCircuit circuit) : circuit_(std::move(circuit)) {
    feasible_.lowest = {0, 0, 0};
    feasible_.highest = {INFINITE_FLUX, 0, 0};
    for (std::size_t i = 0; i < circuit_.size(); ++i) {
        const SeriesColumn& column = circuit_[i];
        const CurveMaterial& material = column.material;
        divisors_.push_back(material.air ? column.S * static_cast<double>(AIR_GAP_SECTION_FACTOR)
                                         : column.S);
        lowestFlux_.push_back(material.air ? 0 : material.minInduction * column.S);
        highestFlux_.push_back(material.air ? INFINITE_FLUX : material.maxInduction * column.S);
        if (material.air) continue;
        airOnly_ = false;
        const int number = static_cast<int>(i) + 1;
        // Ties go to the lowest-numbered column.
        if (lowestFlux_[i] > feasible_.lowest.flux)
            feasible_.lowest = {lowestFlux_[i], number, material.minInduction};
        if (highestFlux_[i] < feasible_.highest.flux)
            feasible_.highest = {highestFlux_[i], number, material.maxInduction};
    }
    if (feasible_.empty()) return;
    if (airOnly_) {
        airSlope_ = fmmcAt(1, nullptr);
        feasible_.FMMAmin = 0;
        feasible_.FMMAmax = std::numeric_limits<double>::infinity();
        return;
    }
    const double lowest = feasible_.lowest.flux;
    const double highest = feasible_.highest.flux;
    knots_ = {lowest, highest};
    for (std::size_t i = 0; i < circuit_.size(); ++i) {
        if (circuit_[i].material.air) continue;
        for (double b : circuit_[i].material.B) {
            const double flux = b * circuit_[i].S;
            if (lowest < flux && flux < highest) knots_.push_back(flux);
        }
    }
    std::sort(knots_.begin(), knots_.end());
    knots_.erase(std::unique(knots_.begin(), knots_.end()), knots_.end());
    for (double flux : knots_) knotFmmc_.push_back(fmmcAt(flux, nullptr));
    feasible_.FMMAmin = knotFmmc_.front();
    feasible_.FMMAmax = knotFmmc_.back();
}

double SeriesSolver::fmmcAt(double flux, std::vector<ColumnState>* states, int fixed,
                            double fixedB) const {
    double FMMC = 0;
    for (std::size_t i = 0; i < circuit_.size(); ++i) {
        const CurveMaterial& material = circuit_[i].material;
        double B = static_cast<int>(i) == fixed ? fixedB : flux / divisors_[i];
        // At a bound's own flux the quotient can miss the bound by the last bit.
        if (!material.air) B = std::clamp(B, material.minInduction, material.maxInduction);
        const double H = fieldStrength(material, B);
        FMMC += H * circuit_[i].L;
        if (states != nullptr) states->push_back({B, H});
    }
    return FMMC;
}

Solution SeriesSolver::stateAt(double flux, int fixed, double fixedB) const {
    Solution solution;
    solution.state.flux = flux;
    solution.state.columns.reserve(circuit_.size());
    solution.state.FMMC = fmmcAt(flux, &solution.state.columns, fixed, fixedB);
    bool inRange = representable(flux) && representable(solution.state.FMMC);
    for (const ColumnState& column : solution.state.columns)
        inRange = inRange && representable(column.B) && representable(column.H);
    if (!inRange) solution.status = SolutionStatus::BeyondDoubleRange;
    return solution;
}

int SeriesSolver::firstColumnRefusing(double flux, int skipped) const {
    for (std::size_t i = 0; i < circuit_.size(); ++i) {
        if (static_cast<int>(i) == skipped) continue;
        if (!(lowestFlux_[i] <= flux && flux <= highestFlux_[i])) return static_cast<int>(i) + 1;
    }
    return 0;
}

Solution SeriesSolver::forFmma(double FMMA) const {
    if (!feasible_.holds(FMMA)) return {SolutionStatus::OutsideFeasibleRange, {}, 0};
    if (airOnly_) {
        // Lengths so small beside their sections that FMMC per weber is no double.
        if (!(airSlope_ > 0) || !finite(airSlope_))
            return {SolutionStatus::BeyondDoubleRange, {}, 0};
        return agreeing(stateAt(FMMA / airSlope_), FMMA);
    }
    // The first knot whose FMMC exceeds FMMA ends the piece that holds the solution.
    const auto above = std::upper_bound(knotFmmc_.begin(), knotFmmc_.end(), FMMA);
    if (above == knotFmmc_.end()) return agreeing(stateAt(knots_.back()), FMMA);
    const auto b = static_cast<std::size_t>(above - knotFmmc_.begin());
    const std::size_t a = b - 1;  // FMMA is at least the first knot's FMMC
    if (!finite(knotFmmc_[b])) return {SolutionStatus::BeyondDoubleRange, {}, 0};
    // How far along the piece FMMA lies, then the flux as far along: the product of the
    // two spans can leave the range of a double where the flux does not.
    const double rise = knotFmmc_[b] - knotFmmc_[a];
    const double along = rise > 0 ? (FMMA - knotFmmc_[a]) / rise : 0;
    return agreeing(stateAt(std::lerp(knots_[a], knots_[b], std::clamp(along, 0.0, 1.0))), FMMA);
}

Solution SeriesSolver::atFlux(double flux) const {
    if (const int refusing = firstColumnRefusing(flux); refusing != 0)
        return {SolutionStatus::InductionOutOfRange, {}, refusing};
    return stateAt(flux);
}

Solution SeriesSolver::atInduction(int column, double B) const {
    const auto index = static_cast<std::size_t>(column - 1);
    if (!circuit_[index].material.admits(B))
        return {SolutionStatus::InductionOutOfRange, {}, column};
    const double flux = B * divisors_[index];
    if (const int refusing = firstColumnRefusing(flux, column - 1); refusing != 0)
        return {SolutionStatus::InductionOutOfRange, {}, refusing};
    return stateAt(flux, column - 1, B);
}

}  // namespace magnetics
