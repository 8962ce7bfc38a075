#pragma once

#include <cstddef>
#include <string_view>

namespace terminal {

// Two ways of writing every byte to `fd`, both going on after a signal and after a
// partial write:

// For the program's own output: waits while a non-blocking output is full. False when
// the output is gone.
bool writeAllWaitingForRoom(int fd, std::string_view bytes);

// For the restore, which signal handlers run too: only write() (async-signal-safe), and
// it gives up at once when the output takes nothing, since a handler must not hang.
void writeAllSignalSafe(int fd, const char* bytes, std::size_t length) noexcept;

// For a signal handler, which must not wait even for a suspended terminal: the same, with
// the output made non-blocking meanwhile, so that it gives up as soon as the output
// takes nothing more. Async-signal-safe.
void writeAllAtOnce(int fd, const char* bytes, std::size_t length) noexcept;

}  // namespace terminal
