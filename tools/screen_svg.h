#pragma once

#include <string>

#include "console/screen.h"

namespace tools {

// One cell of the picture, in pixels: a monospace font of 16 px fits it.
constexpr int CELL_WIDTH = 10;
constexpr int CELL_HEIGHT = 20;

// The whole 80x25 screen as an SVG picture: each cell's background as a rectangle, its
// character (code page 437, in its Unicode form) in its foreground colour, the colours
// of the PC text screen. A blinking cell is drawn steady, as it shows half of the time.
// The same screen always gives the same bytes.
std::string screenSvg(const console::Screen& screen);

}  // namespace tools
