#pragma once

namespace console {

// Every stored quantity of the program is a single-precision number.
using Real = float;

}  // namespace console
