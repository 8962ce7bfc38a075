#include <unistd.h>

#include "console/stream_key_source.h"
#include "console/terminal_signals.h"
#include "program_runs.h"
#include "run_to_the_end.h"

namespace app {

void runFromStream(Circuit& circuit) {
    console::installTerminalSignalHandlers();  // an interrupt signal ends the run alike
    console::Screen screen;
    console::StreamKeySource keys(STDIN_FILENO);
    console::NoDisplay display;
    console::Console console(screen, keys, display, console::programInterruptFlag());
    runToTheEnd(circuit, console);
}

}  // namespace app
