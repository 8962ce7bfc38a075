#include "app/program_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/run_plan.h"
#include "app/run_to_the_end.h"
#include "app/screen_outputs.h"
#include "terminal/canonical_line_key_source.h"
#include "terminal/piped_key_source.h"
#include "terminal/raw_terminal_key_source.h"
#include "terminal/terminal.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminfo_entry.h"
#include "terminal/terminfo_key_strings.h"
#include "terminal/write_all.h"

namespace app {

namespace {

using Keys = RunPlan::Keys;

// Long enough for a terminal over a slow link to answer where its cursor is.
constexpr std::chrono::milliseconds CURSOR_ANSWER_WAIT{200};

StreamKind kindOf(int fd) {
    if (::isatty(fd) == 1) return StreamKind::Terminal;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)))
        return StreamKind::Pipe;
    return StreamKind::File;
}

// Where the run writes to its terminal. The keys' terminal opened by its name is closed
// again at the end of the run, after the terminal is given back; without a name, the
// input itself is written to.
class TerminalOutputFd {
  public:
    explicit TerminalOutputFd(RunPlan::TerminalOutput where) {
        switch (where) {
            case RunPlan::TerminalOutput::StandardOutput:
                fd_ = STDOUT_FILENO;
                break;
            case RunPlan::TerminalOutput::StandardError:
                fd_ = STDERR_FILENO;
                break;
            case RunPlan::TerminalOutput::KeysTerminalByName:
                if (const char* name = ::ttyname(STDIN_FILENO)) {
                    opened_ = ::open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC);
                    if (opened_ >= 0) fd_ = opened_;
                }
                break;
        }
    }
    ~TerminalOutputFd() {
        if (opened_ >= 0) ::close(opened_);
    }
    TerminalOutputFd(const TerminalOutputFd&) = delete;
    TerminalOutputFd& operator=(const TerminalOutputFd&) = delete;

    int fd() const { return fd_; }

  private:
    int fd_ = STDIN_FILENO;
    int opened_ = -1;
};

// A standard descriptor closed at start would be taken by the first file or pipe the
// program opens, which would then read its own output as answers: each one found closed
// is opened on /dev/null first.
void openClosedStandardDescriptors() {
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

bool fromRawTerminal(Keys keys) {
    return keys == Keys::Raw || keys == Keys::RawKeepingOutputProcessing;
}
bool fromTerminalLines(Keys keys) {
    return keys == Keys::Lines || keys == Keys::LinesEndedInPlace;
}

}  // namespace

int runOnStandardStreams(core::Circuit& circuit, terminal::Codeset codeset) {
    openClosedStandardDescriptors();
    terminal::installTerminalSignalHandlers();  // an interrupt signal ends a piped run too

    // The terminal's description, read once: whether it can be drawn on, how, and the
    // sequences of its keys. An unknown TERM is an ANSI terminal.
    const char* term = std::getenv("TERM");
    const std::optional<terminal::TerminfoEntry> entry =
        terminal::TerminfoEntry::load(term == nullptr ? "" : term);
    const terminal::TerminalCapabilities capabilities =
        terminal::TerminalCapabilities::forEntry(entry ? &*entry : nullptr);

    Streams streams{kindOf(STDIN_FILENO), kindOf(STDOUT_FILENO), kindOf(STDERR_FILENO),
                    capabilities.canAddressCursor(),
                    // the input's echo in the user's modes, before any is changed
                    terminal::Terminal(STDIN_FILENO, STDIN_FILENO).echoes()};
    RunPlan plan = planRun(streams);
    const TerminalOutputFd terminalOutput(plan.terminalOutput);
    terminal::Terminal terminal(STDIN_FILENO, terminalOutput.fd());

    std::string typedMeanwhile;
    if (fromRawTerminal(plan.keys)) {
        const bool raw = plan.keys == Keys::RawKeepingOutputProcessing
                             ? terminal.enterRawMode(terminal::OutputProcessing::Kept)
                             : terminal.enterRawMode();
        if (raw) {
            terminal.takeKeysTypedBefore(typedMeanwhile);
        } else {
            // A terminal whose raw modes cannot be set keeps its own line input and echo:
            // nothing is drawn over those, it runs in the plain line mode as it is.
            streams.cursorAddressing = false;
            plan = planRun(streams);
        }
    }
    if (fromTerminalLines(plan.keys) &&
        !terminal.enterPlainLineMode(plan.keys == Keys::LinesEndedInPlace
                                         ? terminal::Terminal::LineEnd::InPlace
                                         : terminal::Terminal::LineEnd::Feed)) {
        // Where the modes cannot be set the echo is the user's own, ended by a line feed,
        // and stays, as where the terminal does not echo.
        streams.echo = false;
        plan = planRun(streams);
    }

    ScreenOutputs::Choice choice;
    choice.capabilities = capabilities;
    choice.codeset = codeset;
    choice.draw = plan.drawn != RunPlan::Drawn::No;
    choice.keysElsewhere = plan.keys == Keys::Stream;
    if (plan.drawn == RunPlan::Drawn::FromTheCursor)
        choice.start = terminal.askCursorPosition(CURSOR_ANSWER_WAIT, typedMeanwhile);
    std::optional<terminal::CanonicalLineKeySource> lines;
    if (fromTerminalLines(plan.keys)) lines.emplace(STDIN_FILENO, codeset);
    terminal::TranscriptDisplay::Outputs& transcript = choice.transcript;
    if (plan.transcript.whole) transcript.whole = STDOUT_FILENO;
    if (plan.transcript.terminalShowingTypedLines)
        transcript.terminalShowingTypedLines = terminal.outputFd();
    if (plan.transcript.rowBeingTyped) transcript.rowBeingTyped = terminal.outputFd();
    transcript.rowEchoedByTheTerminal = plan.transcript.rowEchoedByTheTerminal;
    transcript.questionsAtOnce = plan.transcript.questionsAtOnce;
    if (lines) transcript.linesEndedByTheTerminal = &lines->linesRead();

    console::Screen screen;
    ScreenOutputs outputs(screen, terminal, choice);
    std::optional<terminal::PipedKeySource> streamKeys;
    std::optional<terminal::RawTerminalKeySource> terminalKeys;
    console::KeySource* keys = nullptr;
    if (lines) {
        keys = &*lines;
    } else if (plan.keys == Keys::Stream) {
        keys = &streamKeys.emplace(STDIN_FILENO, codeset);
    } else {
        keys = &terminalKeys.emplace(
            STDIN_FILENO, outputs.changes(), typedMeanwhile,
            entry ? terminal::TerminfoKeyStrings::of(*entry) : terminal::TerminfoKeyStrings{},
            codeset);
    }
    console::Console console(screen, *keys, outputs.display(), console::programInterruptFlag());
    const RunOutcome outcome = runToTheEnd(circuit, console);
    outputs.finish();
    terminal.restoreForGood();
    // Answers from a pipe or a file that end too soon are a script that fell short; the
    // keys of a terminal end where the user ends them.
    const std::string shortfall =
        plan.keys == Keys::Stream ? shortfallReport(outcome) : std::string();
    if (shortfall.empty()) return 0;
    terminal::writeAllWaitingForRoom(STDERR_FILENO, shortfall);
    return 1;
}

}  // namespace app
