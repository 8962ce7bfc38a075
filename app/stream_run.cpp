#include <unistd.h>

#include "console/stream_key_source.h"
#include "console/terminal.h"
#include "console/terminal_signals.h"
#include "program_runs.h"
#include "run_to_the_end.h"
#include "screen_outputs.h"

namespace app {

void runFromStream(Circuit& circuit) {
    console::installTerminalSignalHandlers();  // an interrupt signal ends the run alike
    // The keys come from the stream, so the terminal's answer to where its cursor is
    // could not be read: the run starts on its last row.
    console::Terminal terminal(STDIN_FILENO, STDOUT_FILENO);
    ScreenOutputs::Choice choice;
    if (terminal.outputIsTerminal()) {
        choice.terminal = &terminal;
        choice.keysElsewhere = true;
    } else {
        choice.transcriptFd = STDOUT_FILENO;
    }
    console::Screen screen;
    ScreenOutputs outputs(screen, choice);
    console::StreamKeySource keys(STDIN_FILENO);
    console::Console console(screen, keys, outputs.display(), console::programInterruptFlag());
    runToTheEnd(circuit, console);
    outputs.finish();
    terminal.restore();
}

}  // namespace app
