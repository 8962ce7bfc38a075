#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// The real program on a pseudo-terminal of its own, started directly (no shell, no tmux),
// so that a test can send it any signal, suspend the terminal's output or flood its
// input, and see how it ended. The program leads a session of its own with the
// terminal as its controlling one; a stop signal's default action is then discarded by
// the system (its process group is orphaned), so a stop is followed at once by the rest
// of the program's handler, as after a continue. The test reads what the program sends,
// and answers its question for the cursor's position as a terminal would.
class ProgramOnAPseudoTerminal {
  public:
    struct Options {
        // Ignored when the program starts, as nohup or a shell's background job leave them.
        std::vector<int> ignoredSignals = {};
        std::string term = "xterm-256color";
        // Further environment, as NAME=value.
        std::vector<std::string> environment = {};
        // A file for standard output in place of the terminal (say, /dev/full).
        std::string output = {};
    };

    ProgramOnAPseudoTerminal() : ProgramOnAPseudoTerminal(Options{}) {}
    explicit ProgramOnAPseudoTerminal(Options options);
    // Kills the program if it still runs.
    ~ProgramOnAPseudoTerminal();
    ProgramOnAPseudoTerminal(const ProgramOnAPseudoTerminal&) = delete;
    ProgramOnAPseudoTerminal& operator=(const ProgramOnAPseudoTerminal&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // The test's own descriptor of the program's terminal (for tcflow, tcgetattr).
    int terminal() const { return slave_; }

    // Types as much of `bytes` as the terminal takes now; how much it took.
    std::size_t typeSome(std::string_view bytes);
    void type(std::string_view bytes);

    // What the program has sent so far (read now).
    const std::string& sent();
    bool waitForSent(std::string_view text,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // `stty -g` of the terminal now, and before the program started.
    std::string modes() const;
    const std::string& modesBefore() const { return modesBefore_; }
    // True once the program has read every key typed and sleeps (waits for more keys, or
    // for room to write), having sent nothing more since the last look: what it does with
    // the keys typed so far is done, or held up by the terminal.
    bool waitForTheKeysTaken(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The program's peak resident memory so far, in kB (VmHWM), while it runs.
    std::optional<long> peakMemoryKb() const;

    // The wait status (as waitpid gives it) once the program has ended.
    std::optional<int> waitForEnd(std::chrono::milliseconds timeout);
    bool ended() const { return status_.has_value(); }

  private:
    void readSent();

    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    std::string modesBefore_;
    std::string sent_;
    std::size_t questionsAnswered_ = 0;
    std::optional<int> status_;
};

}  // namespace testing_support
