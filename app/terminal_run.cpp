#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/program_runs.h"
#include "app/run_to_the_end.h"
#include "app/screen_outputs.h"
#include "terminal/terminal.h"
#include "terminal/terminal_key_source.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminfo_entry.h"

namespace app {

namespace {

// Long enough for a terminal over a slow link to answer where its cursor is.
constexpr std::chrono::milliseconds CURSOR_ANSWER_WAIT{200};

// The screen is drawn on standard output; when that is a file or a pipe (which then gets
// the transcript), on standard error if that is the terminal the keys come from.
int drawingFd() {
    if (::isatty(STDOUT_FILENO) == 1) return STDOUT_FILENO;
    if (::isatty(STDERR_FILENO) == 1) return STDERR_FILENO;
    return -1;
}

// The key sequences of the terminal's description, as TERM names it.
terminal::TerminalKeys keysOfTheTerminal() {
    const char* name = std::getenv("TERM");
    if (name == nullptr) return {};
    const std::optional<terminal::TerminfoEntry> entry = terminal::TerminfoEntry::load(name);
    return entry ? terminal::TerminalKeys::of(*entry) : terminal::TerminalKeys{};
}

}  // namespace

void runOnTerminal(core::Circuit& circuit) {
    terminal::installTerminalSignalHandlers();
    const int drawOn = drawingFd();
    terminal::Terminal terminal(STDIN_FILENO, drawOn >= 0 ? drawOn : STDOUT_FILENO);
    terminal.enterRawMode();

    std::string typedMeanwhile;
    terminal.takeKeysTypedBefore(typedMeanwhile);
    ScreenOutputs::Choice choice;
    if (drawOn >= 0) {
        choice.draw = true;
        choice.start = terminal.askCursorPosition(CURSOR_ANSWER_WAIT, typedMeanwhile);
    }
    if (drawOn != STDOUT_FILENO) choice.transcriptFd = STDOUT_FILENO;
    console::Screen screen;
    ScreenOutputs outputs(screen, terminal, choice);
    terminal::TerminalKeySource keys(STDIN_FILENO, outputs.changes(), typedMeanwhile,
                                     keysOfTheTerminal());
    console::Console console(screen, keys, outputs.display(), console::programInterruptFlag());
    runToTheEnd(circuit, console);
    outputs.finish();
    terminal.restore();
}

}  // namespace app
