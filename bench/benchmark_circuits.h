#pragma once

#include "core/circuit.h"

namespace bench {

using core::Real;

// Ten columns of every material, air included, all of one section, so that column 1
// at `trialB` puts every column at the same admissible induction.
core::Circuit tenColumnsOfEveryMaterial(Real trialB);

// The longest walks of the search: ten columns of the materials that admit 0.1 T to
// 2.5 T and an air gap, the start at one end of that range and the solution near the
// other, about 2400 steps of 0.001 T away.
enum class Walk { Upwards, Downwards };
core::Circuit longestWalk(Walk walk);

}  // namespace bench
