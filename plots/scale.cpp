/*
 * Maps data values to pixels by linear interpolation; a logarithmic scale stores its ends as
 * log10, so one formula serves both kinds.
 */
#include "plots/scale.h"

#include <cmath>

namespace plots {

Scale::Scale(bool logarithmic, double low, double high, double from, double to)
    : logarithmic_(logarithmic), low_(low), high_(high), from_(from), to_(to) {
    if (logarithmic_) {
        low_ = std::log10(low);
        high_ = std::log10(high);
    }
}

Scale Scale::linear(double low, double high, double from, double to) {
    return Scale(false, low, high, from, to);
}

Scale Scale::logarithmic(double low, double high, double from, double to) {
    return Scale(true, low, high, from, to);
}

double Scale::operator()(double value) const {
    const double position = logarithmic_ ? std::log10(value) : value;
    // With 450 to 50 the factor is negative and pixels fall as values grow.
    return from_ + (position - low_) / (high_ - low_) * (to_ - from_);
}

}  // namespace plots
