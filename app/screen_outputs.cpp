#include "app/screen_outputs.h"

#include <unistd.h>

#include <chrono>

#include "tty/start_position.h"

namespace app {

namespace {

// Long enough for a terminal over a slow link to answer where its cursor is.
constexpr std::chrono::milliseconds CURSOR_ANSWER_WAIT{200};

}  // namespace

ScreenOutputs::ScreenOutputs(const RunPlan& plan, console::Screen& screen,
                             const TerminalSetting& where, std::string& typedMeanwhile)
    : terminal_(where.terminal) {
    if (plan.drawn != RunPlan::Drawn::No) {
        // From the last row when the keys come from elsewhere: the terminal's answer to
        // where its cursor is could not be read.
        std::optional<terminal::CursorReport> start;
        if (plan.drawn == RunPlan::Drawn::FromTheCursor)
            start = terminal_.askCursorPosition(CURSOR_ANSWER_WAIT, typedMeanwhile);
        // A terminal that does not tell its size is taken to be as large as the screen.
        const terminal::Terminal::Size size = terminal_.size().value_or(
            terminal::Terminal::Size{console::Screen::ROWS, console::Screen::COLUMNS});
        const int rowOffset = terminal::placeStartCursor(screen, start, size.rows);
        drawn_.emplace(terminal_.outputFd(), size, where);
        drawn_->display.setRowOffset(rowOffset);
        lookForTerminalChanges_ = plan.keys == RunPlan::Keys::Stream;
    }

    const RunPlan::Transcript& text = plan.transcript;
    if (text.whole || text.terminalShowingTypedLines || text.rowBeingTyped) {
        terminal::TranscriptDisplay::Outputs outputs;
        if (text.whole) outputs.whole = STDOUT_FILENO;
        if (text.terminalShowingTypedLines)
            outputs.terminalShowingTypedLines = terminal_.outputFd();
        if (text.rowBeingTyped) outputs.rowBeingTyped = terminal_.outputFd();
        outputs.rowEchoedByTheTerminal = text.rowEchoedByTheTerminal;
        outputs.questionsAtOnce = text.questionsAtOnce;
        outputs.linesEndedByTheTerminal = where.linesEndedByTheTerminal;
        transcript_.emplace(outputs, screen, where.codeset);
    }
}

void ScreenOutputs::present(const console::Screen& screen) {
    if (drawn_) {
        if (lookForTerminalChanges_) terminal::passOnTerminalChanges(changes());
        drawn_->recorded.present(screen);
    }
    if (transcript_) transcript_->present(screen);
}

void ScreenOutputs::beep() {
    if (drawn_) drawn_->recorded.beep();
    if (transcript_) transcript_->beep();
}

terminal::TerminalChanges ScreenOutputs::changes() {
    // Both callbacks capture this, so they must not be called after the object is gone.
    return {[this] { resized(); }, [this] { continued(); }};
}

void ScreenOutputs::resized() {
    if (!drawn_) return;
    if (std::optional<terminal::Terminal::Size> size = terminal_.size())
        drawn_->display.resize(size->rows, size->columns);
}

void ScreenOutputs::continued() {
    terminal_.resume();
    if (drawn_) drawn_->display.repaint();
}

void ScreenOutputs::finish() {
    if (transcript_) transcript_->finish();
}

}  // namespace app
