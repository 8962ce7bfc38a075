#pragma once

#include <string>

#include "core/circuit.h"
#include "core/real.h"

namespace batch {

// Why the dialogue's search stopped.
enum class SearchStop {
    WithinTolerance,  // |FMMC - FMMA| fell under FMMA / 1000
    DifferenceGrew,   // the difference grew: the trial after the closest one is shown
    NoProgress,       // the next trial would repeat one made before
    OutOfRange,       // a column's induction left its range: CIRCUITO INPOSSIBILE
    Overflow,         // a result beyond the range of a Real, which ends the dialogue
};

struct DialogueSearch {
    core::Circuit circuit;  // as the search left it, the record the results screen shows
    long trials = 0;
    SearchStop stop = SearchStop::WithinTolerance;
    int column = 0;  // for OutOfRange: the column (from 1) the dialogue names
};

// The dialogue's own search, in single precision, 0.001 T a trial from the chosen
// column's induction, on a record filled as the dialogue fills it: the circuit's count,
// materials, L and S, FMMA, the chosen column and its starting induction. The caller
// has checked what the dialogue's questions check (every L, S and FMMA above 0, the
// column of iron or steel, the induction within its range).
DialogueSearch searchAsTheDialogue(core::Circuit circuit);

}  // namespace batch
