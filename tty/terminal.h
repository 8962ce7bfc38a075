#pragma once

#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "tty/raw_modes.h"
#include "tty/start_position.h"

namespace terminal {

// What the program sends to its terminal, and what gives it back:
//   ESC [ 6 n          here: where is the cursor? (once, at start)
//   the display's bytes (TerminalDisplay): cursor position, scroll region, attributes
//                      and autowrap, and their undo, which is recorded
//                      with `recordDisplayUndo` and sent by the restore.
// Modes: the raw modes of raw_modes.h, undone by the restore.
//
// Every change goes into the record of terminal_restore.h as it is made; `restore` (and
// the handlers of terminal_signals.h) run the whole record.
class Terminal {
  public:
    struct Size {
        int rows = 0;
        int columns = 0;
    };

    Terminal(int inputFd, int outputFd) : inputFd_(inputFd), outputFd_(outputFd) {}

    int inputFd() const { return inputFd_; }
    int outputFd() const { return outputFd_; }
    bool outputIsTerminal() const;

    // The line editor's modes on the input; false when they cannot be set.
    bool enterRawMode(OutputProcessing output = OutputProcessing::Off);
    // The plain line mode's modes on the input: the terminal's own canonical line input,
    // with its echo as the user has it (an editor's shell buffer shows the typed line
    // itself), Enter and a line feed both ending the line; signal keys as in raw mode.
    // False when they cannot be set.
    //
    // `LineEnd::InPlace` when others show what the program writes on this terminal too:
    // Enter (a carriage return) then ends the line without a line feed, and is echoed as
    // it is, so that the echoed line can be taken back before their copy of it comes.
    enum class LineEnd { Feed, InPlace };
    bool enterPlainLineMode(LineEnd end = LineEnd::Feed);
    // Whether the terminal echoes what is typed on it, in its modes now.
    bool echoes() const;
    // Once, right after `enterRawMode`: appends to `typed` the keys typed before it (under the
    // user's modes, which may have turned Enter into a line feed: it is Enter again) and
    // not read yet, without waiting for more; some tens of KiB at most, the rest stays in
    // the terminal's queue.
    void takeKeysTypedBefore(std::string& typed);
    // The bytes that undo what the display has set on the output.
    void recordDisplayUndo(std::string_view bytes);
    // The modes again after a stop.
    void resume();
    // Runs every undo.
    void restore();
    // Runs every undo for the last time: a stop, a continue or a resize after it changes
    // no mode.
    void restoreForGood();

    // The output's size, if the terminal tells it.
    std::optional<Size> size() const;

    // Asks the terminal where its cursor is and waits up to `wait` for the answer. The
    // bytes of keys typed meanwhile are kept in `typed`, for the key source.
    std::optional<CursorReport> askCursorPosition(std::chrono::milliseconds wait,
                                                  std::string& typed);

  private:
    bool enterModes(const termios& user, const termios& modes);

    int inputFd_;
    int outputFd_;
    bool userModesTurnReturnIntoLineFeed_ = false;
};

}  // namespace terminal
