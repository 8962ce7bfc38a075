#pragma once

#include <termios.h>

#include <string_view>

namespace terminal {

// The one way back: every change the program makes to its terminal is recorded here as
// it is made, with its undo, and one restore runs every undo, newest first. The restore
// uses only write(), fcntl() and tcsetattr(), so the handlers of the terminating signals
// and of a stop call it too. The record keeps its steps after a restore, so that the
// modes can be taken back after a stop and undone again later, until the last restore
// of the run clears it.

// Records that `fd` went from the modes `before` to `after`.
void recordModeChange(int fd, const termios& before, const termios& after);

// Records the bytes that undo what has been sent to `fd` (attributes, cursor place,
// autowrap, scroll region); a later call for the same fd replaces them.
void recordUndoBytes(int fd, std::string_view bytes);

// Runs every undo, newest first, waiting while the output is full. Async-signal-safe.
void restoreTerminal() noexcept;

// The same for a signal handler, which must not hang: the bytes go out only as far as
// the output takes them at once (none while it is suspended), then the modes are set.
void restoreTerminalWithoutWaiting() noexcept;

// The run's last restore: runs every undo and clears the record, so that a stop, a
// continue or a resize after it changes nothing.
void restoreTerminalForGood() noexcept;

// Sets the recorded modes again, oldest first, after a stop. Async-signal-safe. The
// bytes are not sent again: the display repaints itself whole after a continue.
void reapplyTerminalModes() noexcept;

// Forgets every step (for tests).
void forgetTerminalChanges() noexcept;

}  // namespace terminal
