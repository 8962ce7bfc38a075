#pragma once

#include <chrono>
#include <utility>

#include "console/console.h"
#include "testing/scripted_keys.h"

namespace testing_support {

// A test's keys are all there when the closing key is awaited: no pause before it.
inline const console::Console::Options NO_CLOSING_PAUSE{std::chrono::milliseconds{0}};

// A console on the screen model, with no pause when the run ends. The keys are a script
// unless the test names another key source (built from the constructor's arguments; a
// reference type uses one the test holds), and nothing is shown unless the test names a
// display.
template <class Keys = ScriptedKeys, class Shown = console::NoDisplay>
struct ModelConsole {
    template <class... KeyArguments>
    explicit ModelConsole(KeyArguments&&... arguments)
        : keys(std::forward<KeyArguments>(arguments)...) {}

    console::Screen screen;
    Keys keys;
    Shown display;
    console::InterruptFlag interrupt;
    console::Console console{screen, keys, display, interrupt, NO_CLOSING_PAUSE};
};

// Keys from a script, nothing shown.
using QuietConsole = ModelConsole<>;

}  // namespace testing_support
