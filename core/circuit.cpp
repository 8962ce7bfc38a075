#include "core/circuit.h"

#include <cmath>

namespace core {

int columnIndex(Real columnNumber) {
    // nearbyint rounds halves to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(static_cast<double>(columnNumber) - 1.0));
}

}  // namespace core
