#include "circuit.h"
#include "console/console.h"
#include "console/run_end.h"
#include "main_flow.h"

namespace {
app::Circuit programCircuit;
}

int main() {
    console::Screen screen;
    console::ScriptedKeys keys;
    console::NoDisplay display;
    console::InterruptFlag interrupt;
    console::Console console(screen, keys, display, interrupt);
    try {
        app::runMainFlow(programCircuit, console);
    } catch (const console::RunEnded&) {
    }
    return 0;
}
