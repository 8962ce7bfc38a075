#include "app/run_to_the_end.h"

#include <algorithm>
#include <exception>
#include <string>
#include <string_view>

#include "app/main_flow.h"
#include "console/run_end.h"

namespace app {

namespace {

constexpr std::string_view INTERNAL_ERROR = "Errore interno: ";

// On a line of its own, cut to the line, in plain characters.
void reportInternalError(console::Console& console, std::string_view what) {
    console::Screen& screen = console.screen();
    if (screen.cursorColumn() != 1) screen.newLine(console.attribute());
    std::string line(INTERNAL_ERROR);
    for (char c : what) line.push_back(c >= 0x20 && c <= 0x7E ? c : '?');
    line.resize(std::min<std::size_t>(line.size(), console::Screen::COLUMNS));
    console.writeCharacters(line);
    screen.newLine(console.attribute());
}

RunOutcome::Ending endingOf(console::RunEnding ending) {
    switch (ending) {
        case console::RunEnding::Interrupt:
            return RunOutcome::Ending::Interrupt;
        case console::RunEnding::FatalError:
            return RunOutcome::Ending::FatalError;
        case console::RunEnding::EndOfInput:
            break;
    }
    return RunOutcome::Ending::EndOfInput;
}

}  // namespace

RunOutcome runToTheEnd(core::Circuit& circuit, console::Console& console) {
    RunOutcome outcome{RunOutcome::Ending::Quit, {}};
    try {
        runMainFlow(circuit, console);
    } catch (const console::RunEnded& ended) {
        outcome = RunOutcome{endingOf(ended.ending), ended.fatalMessage};
    } catch (const std::exception& failure) {
        outcome = RunOutcome{RunOutcome::Ending::InternalError, failure.what()};
        reportInternalError(console, outcome.message);
    } catch (...) {
        outcome = RunOutcome{RunOutcome::Ending::InternalError, "?"};
        reportInternalError(console, outcome.message);
    }
    try {
        console.present();
    } catch (...) {
        // the terminal is beyond reach: there is nothing left to show
    }
    return outcome;
}

}  // namespace app
