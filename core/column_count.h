#pragma once

#include "core/real.h"

namespace core {

// How many elements of `columns` a column count NC covers. The count is a Real and may
// be fractional (0 < NC <= MAX_COLUMNS, as the column-count question accepts it), and
// two questions about it have two different answers:
//
// - circuitColumnCount: the columns of the circuit, those the entry asks, the evaluation
//   computes and the report shows. A counter 0, 1, 2, ... runs while it is at most
//   NC - 1, so a fractional NC covers its whole part: 2.5 gives 2.
// - choosableColumnCount: the elements a column number from 1 to NC can select. A column
//   number is turned into an element by rounding (columnIndex), so the largest one, NC
//   itself, can reach one element more: 2.5 rounds to element 2 (halves to even), the
//   third, which lies past the circuit's columns.
//
// Both stop at MAX_COLUMNS: the record holds no more.
int circuitColumnCount(Real NC);
int choosableColumnCount(Real NC);

}  // namespace core
