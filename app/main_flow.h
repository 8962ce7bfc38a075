#pragma once

#include "console/console.h"
#include "core/circuit.h"

namespace app {

// The closing question; true when the answer is exactly "W" or "w".
bool askToQuit(console::Console& console);

// Where the dialogue starts: at the opening screen, or with the opening text already
// written (dialogues::writeOpeningText) on the console's screen, at the wait for Enter.
enum class FlowStart { OpeningScreen, AfterOpeningText };

// The whole dialogue, from the opening screen to the answer W. The other endings of the
// run (interrupt, fatal error, end of input) leave it by RunEnded.
void runMainFlow(core::Circuit& circuit, console::Console& console,
                 FlowStart start = FlowStart::OpeningScreen);

}  // namespace app
