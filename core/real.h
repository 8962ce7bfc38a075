#pragma once

namespace core {

// Every stored quantity of the program is a single-precision number.
using Real = float;

}  // namespace core
