#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "testing/terminal_emulator.h"

namespace testing_support {

// Feeds the terminal and fails the test on any byte it does not understand, so that a
// stray control character or an unknown sequence cannot slip through.
inline void feedAll(TerminalEmulator& terminal, std::string_view bytes) {
    const std::size_t before = terminal.notUnderstood().size();
    terminal.feed(bytes);
    for (std::size_t i = before; i < terminal.notUnderstood().size(); ++i)
        ADD_FAILURE() << "the terminal does not understand: " << terminal.notUnderstood()[i];
}

}  // namespace testing_support
