#pragma once

#include "console/console.h"

namespace dialogues {

// Title and the seven paragraphs; returns after an empty answer.
void showOpeningScreen(console::Console& console);

}  // namespace dialogues
