#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// SGR codes as the pane reports them.
constexpr int DEFAULT_FOREGROUND = 39;
constexpr int DEFAULT_BACKGROUND = 49;
// A colour given in the 256-colour or the direct form, which the program never sends.
constexpr int OTHER_COLOUR = -1;

// One cell of the pane: its character (UTF-8) and the colours it is drawn in, as the
// SGR codes 30-37 / 90-97 / 39 and 40-47 / 100-107 / 49.
struct PaneCell {
    std::string glyph;
    int foreground = DEFAULT_FOREGROUND;
    int background = DEFAULT_BACKGROUND;
    bool blink = false;

    bool isBlank() const { return glyph == " "; }
};

using PaneRow = std::vector<PaneCell>;

// The rows of `capture-pane -p -e`: the colour sequences tmux writes before the cells
// whose colours change are applied, a change holding on into the rows below.
std::vector<PaneRow> paneCells(std::string_view captured);

}  // namespace testing_support
