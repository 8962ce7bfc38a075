#pragma once

#include <string>

#include "console/screen.h"
#include "tty/terminal_capabilities.h"
#include "drawing/terminal_viewport.h"
#include "testing/terminal_emulator.h"

namespace testing_support {

// How a terminal of these capabilities shows a cell's colours: in its ANSI numbering,
// bright foregrounds as bold where it has fewer than 16 colours, coloured backgrounds in
// reverse video where it has none, and only what its entry can set.
struct ExpectedColours {
    int foreground = Pen::DEFAULT;
    int background = Pen::DEFAULT;
    bool blink = false;
    bool bold = false;
    bool reverse = false;
};
ExpectedColours expectedColours(const terminal::TerminalCapabilities& can,
                                const console::Attribute& attribute);

// Whether the terminal shows the model's cells that `viewport` puts on it, colours
// included, and its cursor where the model has it. A blank shows only its background;
// the terminal's default background stands for black. With `foreignAllowed`, a cell the
// program never wrote may still show what the terminal had before the program. Empty
// when all is shown; otherwise the first fault, in words.
std::string whereNotShown(const TerminalPicture& picture, const console::Screen& screen,
                          const terminal::TerminalCapabilities& can,
                          const terminal::TerminalViewport& viewport, bool foreignAllowed);

}  // namespace testing_support
