#include <unistd.h>

#include <chrono>
#include <iostream>

#include "app/run_to_the_end.h"
#include "console/console.h"
#include "console/display.h"
#include "core/circuit.h"
#include "tty/piped_key_source.h"
#include "tools/screen_svg.h"

namespace {
core::Circuit pictureCircuit;
}

// Runs a session's answers from standard input, one line each, through the program's
// dialogue on the screen model, as a piped run would, and writes the screen it ends on
// as an SVG picture to standard output. The session must end with the answer W, so that
// the picture is the results screen; any other ending writes no picture and has status 1.
//
//     screen-picture < doc/results-screen.answers > doc/results-screen.svg
int main(int argc, char**) {
    if (argc != 1) {
        std::cerr << "usage: screen-picture < answers > picture.svg\n";
        return 2;
    }
    console::Screen screen;
    terminal::PipedKeySource keys(STDIN_FILENO);
    console::NoDisplay display;
    console::InterruptFlag interrupt;
    // No pause at the end: nothing is shown, and every key is there already.
    console::Console console(screen, keys, display, interrupt,
                             console::Console::Options{std::chrono::milliseconds{0}});
    const app::RunOutcome outcome = app::runToTheEnd(pictureCircuit, console);
    if (outcome.ending != app::RunOutcome::Ending::Quit) {
        std::cerr << "screen-picture: the answers did not end the session with W at the closing "
                     "question\n";
        return 1;
    }
    std::cout << tools::screenSvg(screen) << std::flush;
    if (!std::cout) {
        std::cerr << "screen-picture: cannot write the picture to standard output\n";
        return 1;
    }
    return 0;
}
