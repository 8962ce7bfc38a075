#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "terminal_emulator.h"

namespace bench {

using Clock = std::chrono::steady_clock;

// A program run on a pseudo-terminal of 25 x 80 whose other end is a TerminalEmulator:
// what the program sends is replayed there, and the cursor question is answered from it.
class PseudoTerminalRun {
  public:
    struct Options {
        std::string program;
        std::string writeCounter;  // preloaded library that lists the write calls, or empty
        std::string writeLog;      // where it lists them
        // Output is a whole frame once nothing more has come for this long.
        std::chrono::milliseconds quiet{25};
        // Waiting for a frame that never comes ends after this long.
        std::chrono::milliseconds patience{3000};
    };

    explicit PseudoTerminalRun(Options options);
    ~PseudoTerminalRun();
    PseudoTerminalRun(const PseudoTerminalRun&) = delete;
    PseudoTerminalRun& operator=(const PseudoTerminalRun&) = delete;

    bool started() const { return child_ > 0; }
    Clock::time_point startedAt() const { return startedAt_; }

    // Reads until `text` has arrived; returns when its last byte came, or nothing.
    bool waitFor(std::string_view text, Clock::time_point& arrived);
    // Reads a frame: the bytes that come until the output is quiet. `first` is when the
    // first of them came (unchanged when none did).
    std::string readFrame(Clock::time_point& first);
    // Types bytes on the terminal's keyboard.
    void type(std::string_view keys);
    // Reads to the end of the program's output and waits for it to end; its exit status,
    // or -1 when it did not end on its own.
    int finish();

    TerminalEmulator& emulator() { return emulator_; }
    long reads() const { return reads_; }
    // What the preloaded library listed: the size of every write call to the terminal.
    std::vector<long> terminalWrites() const;

  private:
    // One read of what is there within `waitMs`; false at the end of the output.
    bool readSome(int waitMs, std::string& into, Clock::time_point* first);

    Options options_;
    TerminalEmulator emulator_{25, 80};
    int master_ = -1;
    pid_t child_ = -1;
    bool ended_ = false;
    Clock::time_point startedAt_;
    long reads_ = 0;
    std::string received_;
};

}  // namespace bench
