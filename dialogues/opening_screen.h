#pragma once

#include "console/console.h"

namespace dialogues {

// Title and the seven paragraphs; returns after an empty answer.
void showOpeningScreen(console::Console& console);

// Its two parts: the text, which reads no key, and the wait for the empty answer.
void writeOpeningText(console::Console& console);
void awaitStart(console::Console& console);

}  // namespace dialogues
