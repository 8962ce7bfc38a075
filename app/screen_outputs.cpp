#include "app/screen_outputs.h"

namespace app {

ScreenOutputs::ScreenOutputs(console::Screen& screen, terminal::Terminal& terminal,
                             const Choice& choice)
    : terminal_(terminal) {
    console::Display* drawn = nullptr;
    if (choice.draw) {
        // A terminal that does not tell its size is taken to be as large as the screen.
        const terminal::Terminal::Size size = terminal_.size().value_or(
            terminal::Terminal::Size{console::Screen::ROWS, console::Screen::COLUMNS});
        const int rowOffset = terminal::placeStartCursor(screen, choice.start, size.rows);
        drawn_.emplace(terminal_.outputFd(), size.rows, size.columns, choice.capabilities,
                       terminal::terminalCodeset());
        drawn_->setRowOffset(rowOffset);
        recorded_.emplace(*drawn_, terminal_);
        drawn = &*recorded_;
        if (choice.keysElsewhere) {
            afterSignals_.emplace(*recorded_, changes());
            drawn = &*afterSignals_;
        }
    }
    const terminal::TranscriptDisplay::Outputs& text = choice.transcript;
    if (text.whole || text.terminalShowingTypedLines || text.rowBeingTyped)
        transcript_.emplace(text, screen);
    if (drawn != nullptr && transcript_) {
        both_.emplace(*drawn, *transcript_);
        display_ = &*both_;
    } else if (drawn != nullptr) {
        display_ = drawn;
    } else if (transcript_) {
        display_ = &*transcript_;
    }
}

terminal::TerminalChanges ScreenOutputs::changes() {
    return {[this] { resized(); }, [this] { continued(); }};
}

void ScreenOutputs::resized() {
    if (!drawn_) return;
    if (std::optional<terminal::Terminal::Size> size = terminal_.size())
        drawn_->resize(size->rows, size->columns);
}

void ScreenOutputs::continued() {
    terminal_.resume();
    if (drawn_) drawn_->repaint();
}

void ScreenOutputs::finish() {
    if (transcript_) transcript_->finish();
}

}  // namespace app
