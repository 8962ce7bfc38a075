#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace plots {

// One point of a sweep: the FMMA and the flux it gives (or the flux and the FMMA it
// needs). A point without a solution has its other coordinate NaN.
struct CharacteristicPoint {
    double fmma = NAN;  // ampere-turns
    double flux = NAN;  // Wb
    bool solved() const { return std::isfinite(fmma) && std::isfinite(flux); }
};

// The FMMA values that have a solution, from low to high.
struct FmmaRange {
    double low = 0;
    double high = 0;
};

// The point where the characteristic bends over into saturation.
struct Knee {
    double fmma = 0;
    double flux = 0;
};

struct CharacteristicData {
    std::string title;
    std::vector<CharacteristicPoint> points;  // in the sweep's order
    std::optional<FmmaRange> feasible;        // none: every FMMA has a solution
    std::optional<Knee> knee;                 // none: the sweep has no knee to show
};

// A sweep up to this many points shows each solved point as a dot; a longer one only the
// line through them, which the dots would blacken.
constexpr std::size_t MOST_DOTS = 200;

// The characteristic as a standalone SVG chart: flux against FMMA, the solved points and
// the line through them (broken where a point has no solution, which is marked on the
// axis of its one coordinate), the feasible FMMA range as a band, and the knee.
std::string characteristicSvg(const CharacteristicData& data);

}  // namespace plots
