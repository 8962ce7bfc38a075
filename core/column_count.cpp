#include "core/column_count.h"

#include "core/circuit.h"

namespace core {

int circuitColumnCount(Real NC) {
    // The bound is formed as a Real, as each pass over the columns forms it.
    const Real bound = NC - 1;
    int count = 0;
    while (count < MAX_COLUMNS && static_cast<Real>(count) <= bound) ++count;
    return count;
}

int choosableColumnCount(Real NC) {
    if (!(NC >= 1)) return 0;  // no column number from 1 to NC
    const int last = columnIndex(NC);
    return last < MAX_COLUMNS ? last + 1 : MAX_COLUMNS;
}

}  // namespace core
