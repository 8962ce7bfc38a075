#pragma once

#include <string>

#include "console/console.h"
#include "core/circuit.h"

namespace app {

constexpr core::Real INITIAL_PREVIOUS_DIFFERENCE = 1E+09f;

// The closing question; true when the answer is exactly "W" or "w".
bool askToQuit(console::Console& console, std::string& exitAnswer);

// The whole dialogue, from the opening screen to the answer W. The other endings of the
// run (interrupt, fatal error, end of input) leave it by RunEnded.
void runMainFlow(core::Circuit& circuit, console::Console& console);

}  // namespace app
