#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "core/circuit.h"
#include "testing/model_console.h"
#include "testing/screen_history.h"
#include "testing/screen_text.h"

namespace testing_support {

// A console on the screen model, with keys typed in advance and no pause at the end of
// the run, and the circuit record the dialogues work on.
class ConsoleFixture : public ::testing::Test, public ModelConsole<ScriptedKeys, ScreenHistory> {
  protected:
    void type(std::string_view typed) { keys.type(typed); }

    // What the user has seen so far, one trimmed text per line.
    std::vector<std::string> lines() {
        display.record(screen);
        return display.lines();
    }
    std::string row(int r) const { return trimmedRow(screen, r); }
    const console::Attribute& attributeAt(int r, int column) const {
        return screen.cell(r, column).attribute;
    }

    core::Circuit circuit;
};

constexpr console::Attribute LIGHT_GREY_ON_BLACK{7, 0, false};
constexpr console::Attribute YELLOW_ON_BLACK{14, 0, false};

}  // namespace testing_support
