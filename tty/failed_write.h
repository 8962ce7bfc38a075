#pragma once

#include <string_view>

namespace terminal {

// Writes every byte to `fd`, one of the run's outputs (the transcript, the screen),
// waiting while it is full. When they cannot all be written (no space left, an I/O
// error), the run ends at once: the terminal is given back, standard error gets one line
// that names the output and why ("circuiti-magnetici: standard output: No space left on
// device"), and the exit status is 1. A reader that went away ends the run by SIGPIPE
// before any of that.
void writeOrEndTheRun(int fd, std::string_view bytes);

}  // namespace terminal
