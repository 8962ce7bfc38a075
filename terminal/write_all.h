#pragma once

#include <string_view>

namespace terminal {

// Writes all of `bytes` to `fd`, going on after a signal or a partial write and waiting
// while a non-blocking output is full. False when the output is gone.
bool writeAll(int fd, std::string_view bytes);

}  // namespace terminal
