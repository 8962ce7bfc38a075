#pragma once

#include <chrono>
#include <string_view>

#include "console/key_source.h"
#include "tty/key_decoder.h"
#include "tty/terminal_signals.h"

namespace terminal {

// The keys of a terminal in raw mode. A wait for a key also ends, with KeyCode::None,
// when a signal arrives (the interrupt, a resize, a continue), so that the console looks
// at the interrupt flag and shows the screen again; the resize and the continue are
// handed on to `Changes` first. A closed or vanished terminal gives EndOfInput, for
// good.
class RawTerminalKeySource : public console::KeySource {
  public:
    using Changes = TerminalChanges;

    // How long the decoder waits for the rest of a sequence before a lone Esc is Esc.
    static constexpr std::chrono::milliseconds ESCAPE_WAIT{50};
    // How often the terminal is looked at for the break key while the program computes.
    static constexpr std::chrono::milliseconds LOOK_INTERVAL{5};

    // `typedEarlier`: bytes read before the source existed (while the terminal was asked
    // where its cursor is), decoded before anything else.
    // `terminfoKeys`: the key sequences of the terminal's own description.
    // `codeset`: the one typed characters outside ASCII are read in.
    RawTerminalKeySource(int fd, Changes changes, std::string_view typedEarlier = {},
                         TerminfoKeyStrings terminfoKeys = {}, Codeset codeset = Codeset());

    console::Key nextKey() override;
    // Reads what has arrived, without waiting: true when a whole key is there.
    bool keyReady() override;
    // Looks at the terminal at most every LOOK_INTERVAL.
    bool breakArrived() override;
    void discardTypeAhead() override;

  private:
    void takeArrivedBytes();
    bool readBytes();      // false when the terminal is gone
    bool passOnChanges();  // true when there was a resize or a continue to pass on

    int fd_;
    Changes changes_;
    KeyDecoder decoder_;
    bool ended_ = false;
    std::chrono::steady_clock::time_point lastLook_{};
};

}  // namespace terminal
