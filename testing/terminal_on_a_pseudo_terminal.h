#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "console/key.h"
#include "tty/terminal.h"
#include "tty/terminal_restore.h"
#include "testing/pseudo_terminal.h"

namespace testing_support {

// The program's end of a pseudo-terminal, in the modes a test sets in its SetUp; the test
// types on the other end. Every test gives the terminal back and leaves no change
// recorded for the next one.
class TerminalOnAPseudoTerminal : public ::testing::Test {
  protected:
    void TearDown() override {
        terminal.restore();
        terminal::forgetTerminalChanges();
    }

    // The next `count` keys of `source`, waiting for each.
    template <typename Source>
    static std::vector<console::Key> nextKeys(Source& source, std::size_t count) {
        std::vector<console::Key> keys;
        while (keys.size() < count) keys.push_back(source.nextKey());
        return keys;
    }

    PseudoTerminal pty;
    terminal::Terminal terminal{pty.slave(), pty.slave()};
};

}  // namespace testing_support
