#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "app/program_runs.h"
#include "app/run_to_the_end.h"
#include "app/screen_outputs.h"
#include "terminal/stream_key_source.h"
#include "terminal/terminal.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminfo_entry.h"

namespace app {

void runFromStream(core::Circuit& circuit) {
    terminal::installTerminalSignalHandlers();  // an interrupt signal ends the run alike
    // The keys come from the stream, so the terminal's answer to where its cursor is
    // could not be read: the run starts on its last row.
    terminal::Terminal terminal(STDIN_FILENO, STDOUT_FILENO);
    ScreenOutputs::Choice choice;
    const char* term = std::getenv("TERM");
    const std::optional<terminal::TerminfoEntry> entry =
        terminal::TerminfoEntry::load(term == nullptr ? "" : term);
    choice.capabilities = terminal::TerminalCapabilities::forEntry(entry ? &*entry : nullptr);
    // A terminal without cursor addressing gets the transcript, the answers in it.
    if (terminal.outputIsTerminal() && choice.capabilities.canAddressCursor()) {
        choice.draw = true;
        choice.keysElsewhere = true;
    } else {
        choice.transcript.whole = STDOUT_FILENO;
    }
    console::Screen screen;
    ScreenOutputs outputs(screen, terminal, choice);
    terminal::StreamKeySource keys(STDIN_FILENO);
    console::Console console(screen, keys, outputs.display(), console::programInterruptFlag());
    runToTheEnd(circuit, console);
    outputs.finish();
    terminal.restore();
}

}  // namespace app
