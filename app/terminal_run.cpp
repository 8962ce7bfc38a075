#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/program_runs.h"
#include "app/run_to_the_end.h"
#include "app/screen_outputs.h"
#include "terminal/plain_line_keys.h"
#include "terminal/terminal.h"
#include "terminal/terminal_key_source.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminfo_entry.h"

namespace app {

namespace {

// Long enough for a terminal over a slow link to answer where its cursor is.
constexpr std::chrono::milliseconds CURSOR_ANSWER_WAIT{200};

enum class Output { Terminal, Pipe, File };

// A pipe or a socket has a reader that may well show what it reads on this same terminal
// (tee, cat); a file or a device other than a terminal has none.
Output kindOf(int fd) {
    if (::isatty(fd) == 1) return Output::Terminal;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)))
        return Output::Pipe;
    return Output::File;
}

// The keys' terminal for writing, when standard output is not a terminal: standard
// error if that is one, else the terminal of standard input itself, opened by its name
// and closed again at the end of the run, after the terminal is given back.
class KeysTerminalForWriting {
  public:
    KeysTerminalForWriting() {
        if (::isatty(STDERR_FILENO) == 1) {
            fd_ = STDERR_FILENO;
        } else if (const char* name = ::ttyname(STDIN_FILENO)) {
            opened_ = ::open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC);
            if (opened_ >= 0) fd_ = opened_;
        }
    }
    ~KeysTerminalForWriting() {
        if (opened_ >= 0) ::close(opened_);
    }
    KeysTerminalForWriting(const KeysTerminalForWriting&) = delete;
    KeysTerminalForWriting& operator=(const KeysTerminalForWriting&) = delete;

    int fd() const { return fd_; }

  private:
    int fd_ = STDIN_FILENO;
    int opened_ = -1;
};

}  // namespace

void runOnTerminal(core::Circuit& circuit) {
    terminal::installTerminalSignalHandlers();
    const Output output = kindOf(STDOUT_FILENO);
    std::optional<KeysTerminalForWriting> keysTerminal;
    if (output != Output::Terminal) keysTerminal.emplace();
    const int terminalFd = keysTerminal ? keysTerminal->fd() : STDOUT_FILENO;
    terminal::Terminal terminal(STDIN_FILENO, terminalFd);

    // The terminal's description, read once: whether it can be drawn on, how, and the
    // sequences of its keys. An unknown TERM is an ANSI terminal.
    const char* term = std::getenv("TERM");
    const std::optional<terminal::TerminfoEntry> entry =
        terminal::TerminfoEntry::load(term == nullptr ? "" : term);
    ScreenOutputs::Choice choice;
    choice.capabilities = terminal::TerminalCapabilities::forEntry(entry ? &*entry : nullptr);
    std::string typedMeanwhile;
    // A terminal whose raw modes cannot be set keeps its own line input and echo:
    // nothing is drawn over those, it runs in the plain line mode as it is.
    bool plainLines = !choice.capabilities.canAddressCursor();
    if (!plainLines) {
        const bool raw = output == Output::Pipe
                             ? terminal.enterRawMode(terminal::OutputProcessing::Kept)
                             : terminal.enterRawMode();
        if (raw) {
            terminal.takeKeysTypedBefore(typedMeanwhile);
        } else {
            plainLines = true;
        }
    }
    std::optional<terminal::PlainLineKeys> lines;
    if (output != Output::Terminal) choice.transcript.whole = STDOUT_FILENO;
    if (plainLines) {
        // No cursor addressing: the terminal gets the plain transcript, and the typed
        // lines are its own. A pipe's reader shows the transcript itself: an echoed line
        // is taken back before the reader's copy comes; an editor that shows the typed
        // line itself (no echo) keeps it, and the reader's copy follows. Where the modes
        // cannot be set the echo is the user's own, ended by a line feed, and stays.
        bool takeBackEchoes = output == Output::Pipe && terminal.echoes();
        if (!terminal.enterPlainLineMode(takeBackEchoes ? terminal::Terminal::LineEnd::InPlace
                                                        : terminal::Terminal::LineEnd::Feed))
            takeBackEchoes = false;
        lines.emplace(STDIN_FILENO);
        choice.transcript.linesEndedByTheTerminal = &lines->linesRead();
        if (output == Output::Pipe) {
            choice.transcript.questionsAtOnce = true;
            if (takeBackEchoes) {
                choice.transcript.rowBeingTyped = terminalFd;
                choice.transcript.rowEchoedByTheTerminal = true;
            }
        } else {
            choice.transcript.terminalShowingTypedLines = terminalFd;
        }
    } else if (output == Output::Pipe) {
        // The reader of the pipe shows the transcript on this terminal, with CR LF line
        // ends; the program shows only the row being typed.
        choice.transcript.rowBeingTyped = terminalFd;
    } else {
        choice.draw = true;
        choice.start = terminal.askCursorPosition(CURSOR_ANSWER_WAIT, typedMeanwhile);
    }
    console::Screen screen;
    ScreenOutputs outputs(screen, terminal, choice);

    std::optional<terminal::TerminalKeySource> keys;
    if (!lines)
        keys.emplace(STDIN_FILENO, outputs.changes(), typedMeanwhile,
                     entry ? terminal::TerminalKeys::of(*entry) : terminal::TerminalKeys{});
    console::KeySource& source = lines ? static_cast<console::KeySource&>(*lines) : *keys;
    console::Console console(screen, source, outputs.display(), console::programInterruptFlag());
    runToTheEnd(circuit, console);
    outputs.finish();
    terminal.restore();
}

}  // namespace app
