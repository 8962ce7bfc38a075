#pragma once

#include <chrono>

#include "console/console.h"

namespace bench {

// A console on the screen model alone: keys from a script, nothing shown, no pause when
// the run ends.
struct QuietConsole {
    explicit QuietConsole(std::string_view typed = {}) : keys(typed) {}

    console::Screen screen;
    console::ScriptedKeys keys;
    console::NoDisplay display;
    console::InterruptFlag interrupt;
    console::Console console{screen, keys, display, interrupt,
                             console::Console::Options{std::chrono::milliseconds{0}}};
};

}  // namespace bench
