#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "console/recorded_terminal_display.h"
#include "console/start_position.h"
#include "console/terminal.h"
#include "console/terminal_key_source.h"
#include "console/terminal_restore.h"
#include "console/terminal_signals.h"
#include "program_runs.h"
#include "run_to_the_end.h"

namespace app {

namespace {

// Long enough for a terminal over a slow link to answer where its cursor is.
constexpr std::chrono::milliseconds CURSOR_ANSWER_WAIT{200};

[[noreturn]] void giveBackAndAbort() {
    console::restoreTerminal();
    std::abort();
}

}  // namespace

void runOnTerminal(Circuit& circuit) {
    console::installTerminalSignalHandlers();
    std::set_terminate(giveBackAndAbort);
    console::Terminal terminal(STDIN_FILENO, STDOUT_FILENO);
    terminal.enterRawMode();

    const console::Terminal::Size size = terminal.size().value_or(
        console::Terminal::Size{console::Screen::ROWS, console::Screen::COLUMNS});
    console::TerminalDisplay terminalDisplay(STDOUT_FILENO, size.rows, size.columns);
    console::RecordedTerminalDisplay display(terminalDisplay, terminal);

    std::string typedMeanwhile;
    std::optional<console::CursorReport> start;
    if (terminal.outputIsTerminal())
        start = terminal.askCursorPosition(CURSOR_ANSWER_WAIT, typedMeanwhile);
    console::Screen screen;
    console::placeStartCursor(screen, start);

    console::TerminalKeySource::Changes changes{
        [&] {
            if (std::optional<console::Terminal::Size> now = terminal.size())
                terminalDisplay.resize(now->rows, now->columns);
        },
        [&] {
            terminal.resume();
            terminalDisplay.repaint();
        }};
    console::TerminalKeySource keys(STDIN_FILENO, changes, typedMeanwhile);
    console::Console console(screen, keys, display, console::programInterruptFlag());
    runToTheEnd(circuit, console);
    terminal.restore();
}

}  // namespace app
