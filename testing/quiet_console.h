#pragma once

#include <chrono>

#include "console/console.h"
#include "testing/scripted_keys.h"

namespace testing_support {

// A console on the screen model alone: keys from a script, nothing shown, no pause when
// the run ends.
struct QuietConsole {
    explicit QuietConsole(std::string_view typed = {}) : keys(typed) {}

    console::Screen screen;
    testing_support::ScriptedKeys keys;
    console::NoDisplay display;
    console::InterruptFlag interrupt;
    console::Console console{screen, keys, display, interrupt,
                             console::Console::Options{std::chrono::milliseconds{0}}};
};

}  // namespace testing_support
