#include "app/program_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/run_plan.h"
#include "app/run_to_the_end.h"
#include "app/screen_outputs.h"
#include "tty/canonical_line_key_source.h"
#include "tty/piped_key_source.h"
#include "tty/raw_terminal_key_source.h"
#include "tty/record_file.h"
#include "tty/terminal.h"
#include "tty/terminal_signals.h"
#include "tty/terminfo_entry.h"
#include "tty/terminfo_key_strings.h"
#include "tty/write_all.h"

namespace app {

namespace {

using Keys = RunPlan::Keys;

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

bool fromRawTerminal(Keys keys) {
    return keys == Keys::Raw || keys == Keys::RawKeepingOutputProcessing;
}
bool fromTerminalLines(Keys keys) {
    return keys == Keys::Lines || keys == Keys::LinesEndedInPlace;
}

// A line of standard error about the record's file, its name shown on the one line
// whatever it holds.
void sayOfTheRecord(const std::string& path, std::string_view what, const std::string& why) {
    std::string shown;
    for (char c : path) shown.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
    terminal::writeAllWaitingForRoom(STDERR_FILENO, "circuiti-magnetici: " + std::string(what) +
                                                        " '" + shown + "': " + why + "\n");
}

}  // namespace

int runOnStandardStreams(core::Circuit& circuit, terminal::Codeset codeset,
                         const RunOptions& options) {
    // The record's file first: one that cannot be opened ends the run before anything
    // is drawn or any terminal mode is changed.
    std::optional<terminal::RecordFile> record;
    if (options.recordPath) {
        record.emplace(*options.recordPath, codeset);
        if (!record->opened()) {
            sayOfTheRecord(*options.recordPath, "cannot record to", record->error());
            return 2;
        }
    }
    terminal::installTerminalSignalHandlers();  // an interrupt signal ends a piped run too

    // The terminal's description, read once: whether it can be drawn on, how, and the
    // sequences of its keys. An unknown TERM is an ANSI terminal. A run with neither its
    // keys nor its screen on a terminal writes a transcript alone, and reads none.
    const StreamKind input = kindOf(STDIN_FILENO);
    const StreamKind output = kindOf(STDOUT_FILENO);
    const char* term = std::getenv("TERM");
    const std::optional<terminal::TerminfoEntry> entry =
        input == StreamKind::Terminal || output == StreamKind::Terminal
            ? terminal::TerminfoEntry::load(term == nullptr ? "" : term)
            : std::nullopt;
    const terminal::TerminalCapabilities capabilities =
        terminal::TerminalCapabilities::forEntry(entry ? &*entry : nullptr);

    Streams streams{input, output, kindOf(STDERR_FILENO), capabilities.canAddressCursor(),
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

    std::optional<terminal::CanonicalLineKeySource> lines;
    if (fromTerminalLines(plan.keys)) lines.emplace(STDIN_FILENO, codeset);

    console::Screen screen;
    ScreenOutputs outputs(plan, screen,
                          {terminal, capabilities, codeset, lines ? &lines->linesRead() : nullptr},
                          typedMeanwhile);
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
    console::Console::Options consoleOptions;
    if (record) consoleOptions.sentLines = &*record;
    console::Console console(screen, *keys, outputs, console::programInterruptFlag(),
                             consoleOptions);
    const RunOutcome outcome = runToTheEnd(circuit, console);
    outputs.finish();
    terminal.restoreForGood();
    // A record that lost lines is no success, however the session ended.
    const bool recordWhole = !record || record->error().empty();
    if (!recordWhole) sayOfTheRecord(*options.recordPath, "lines missing from", record->error());
    // Answers from a pipe or a file that end too soon are a script that fell short; the
    // keys of a terminal end where the user ends them.
    const std::string shortfall =
        plan.keys == Keys::Stream ? shortfallReport(outcome) : std::string();
    if (shortfall.empty()) return recordWhole ? 0 : 1;
    terminal::writeAllWaitingForRoom(STDERR_FILENO, shortfall);
    return 1;
}

}  // namespace app
