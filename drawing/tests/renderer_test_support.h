#pragma once

// What the renderer's tests share: the colours and text they write, and the check that
// the terminal shows the model on the built-in ANSI description.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "drawing/terminal_viewport.h"
#include "testing/terminal_emulator.h"
#include "testing/terminal_shows_model.h"
#include "tty/terminal_capabilities.h"

namespace renderer_test_support {

inline constexpr console::Attribute GREY{7, 0, false};

inline console::Attribute colours(int foreground, int background, bool blink = false) {
    return console::Attribute{static_cast<std::uint8_t>(foreground),
                              static_cast<std::uint8_t>(background), blink};
}

inline void write(console::Screen& screen, std::string_view text,
                  console::Attribute attribute = GREY) {
    for (char c : text) screen.putCharacter(static_cast<std::uint8_t>(c), attribute);
}

// The model's rows the terminal shows when its row 1 is the terminal's row 1 + offset:
// all 25 on a taller terminal, on 24 rows or fewer those of the text area that fit.
inline int firstShown(int rowOffset) {
    return std::max(1, 1 - rowOffset);
}
inline int lastShown(const testing_support::TerminalEmulator& terminal, int rowOffset) {
    return std::min(terminal.rows() - rowOffset, terminal.rows() > 24 ? 25 : 24);
}

// The terminal shows the model (testing_support::whereNotShown), with autowrap off and
// the scroll region ending with the text area; where the program has not written, text
// from before the program may still show when `foreignAllowed`. The model's row r is
// the terminal's row r + `rowOffset`.
inline void expectShowsModel(const testing_support::TerminalEmulator& terminal,
                             const console::Screen& screen, bool foreignAllowed,
                             const std::string& context, int rowOffset = 0) {
    const terminal::TerminalViewport viewport{terminal.rows(), terminal.columns(), rowOffset};
    EXPECT_EQ(testing_support::whereNotShown(terminal.picture(), screen,
                                             terminal::TerminalCapabilities::builtInAnsi(),
                                             viewport, foreignAllowed),
              "")
        << context;
    EXPECT_FALSE(terminal.autowrap()) << context;
    EXPECT_EQ(terminal.scrollTop(), 1) << context;
    EXPECT_EQ(terminal.scrollBottom(), terminal.rows() > 24 ? 24 + rowOffset : terminal.rows())
        << context;
}

}  // namespace renderer_test_support
