#include "batch/characteristic_knee.h"

#include <algorithm>
#include <cmath>

namespace batch {

namespace {

constexpr double FLUX_RISE = 1.1;
constexpr double FMMA_RISE = 1.5;
// The scan that finds the first flux past the knee: fine enough for a knee of any
// circuit of ten columns (FMMC is linear between some hundreds of fluxes at most).
constexpr int SCAN_POINTS = 4096;

double fmmcAt(const magnetics::SeriesSolver& solver, double flux) {
    return solver.atFlux(flux).state.FMMC;
}

// Positive past the knee. The flux 10 % above is kept within the range, which the
// rounding of the product may leave by a bit at its top.
double pastTheKnee(const magnetics::SeriesSolver& solver, double flux) {
    const double above = std::min(FLUX_RISE * flux, solver.feasible().highest.flux);
    return fmmcAt(solver, above) - FMMA_RISE * fmmcAt(solver, flux);
}

}  // namespace

std::optional<plots::Knee> characteristicKnee(const magnetics::SeriesSolver& solver) {
    const magnetics::FeasibleRange& feasible = solver.feasible();
    if (feasible.empty() || !std::isfinite(feasible.highest.flux)) return std::nullopt;
    const double low = feasible.lowest.flux;
    const double high = feasible.highest.flux / FLUX_RISE;
    if (!(low > 0) || !(high >= low)) return std::nullopt;
    if (pastTheKnee(solver, low) >= 0) return plots::Knee{fmmcAt(solver, low), low};
    double below = low;
    for (int i = 1; i <= SCAN_POINTS; ++i) {
        const double flux = i == SCAN_POINTS ? high : low + (high - low) * i / SCAN_POINTS;
        if (pastTheKnee(solver, flux) < 0) {
            below = flux;
            continue;
        }
        double above = flux;
        for (int halving = 0; halving < 100 && above - below > below * 1e-15; ++halving) {
            const double middle = below + (above - below) / 2;
            (pastTheKnee(solver, middle) < 0 ? below : above) = middle;
        }
        return plots::Knee{fmmcAt(solver, above), above};
    }
    return std::nullopt;
}

}  // namespace batch
