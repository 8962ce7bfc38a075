/*
 * Gathers screen rows as lines of text in pending_, which present and finish write out. The
 * scrolling and clearing callbacks only gather, so rows about to vanish wait there for the next
 * write. takenThrough_ ties these paths together: rows up to it are not taken again.
 */
#include "terminal/transcript_display.h"

#include "terminal/codeset.h"
#include "terminal/write_all.h"

namespace terminal {

namespace {

std::string rowAsText(const console::Screen& screen, int row) {
    std::string text;
    for (int column = 1; column <= console::Screen::COLUMNS; ++column)
        text += terminalCodeset().spelled(screen.cell(row, column).character);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text goes.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

bool hasText(const console::Screen& screen, int row) {
    for (int column = 1; column <= console::Screen::COLUMNS; ++column) {
        const std::uint8_t c = screen.cell(row, column).character;
        if (c != ' ' && c != 0) return true;
    }
    return false;
}

}  // namespace

TranscriptDisplay::TranscriptDisplay(int outputFd, console::Screen& screen)
    : fd_(outputFd), screen_(screen), takenThrough_(screen.cursorRow() - 1) {
    screen_.watchRowsLeaving(this);
}

TranscriptDisplay::~TranscriptDisplay() {
    screen_.watchRowsLeaving(nullptr);
}

void TranscriptDisplay::present(const console::Screen& screen) {
    // With the cursor on row 5, rows 1 to 4 are taken; the bound stops at TEXT_ROWS.
    takeRows(screen, std::min(screen.cursorRow(), console::Screen::TEXT_ROWS + 1) - 1);
    send();
}

void TranscriptDisplay::finish() {
    takeRestOfPage(screen_);
    send();
}

void TranscriptDisplay::scrollingOut(const console::Screen& screen) {
    if (takenThrough_ == 0) takeRows(screen, 1);
    // Rows move up by one: with 7 taken, old row 8 becomes row 7, so the count must be 6.
    --takenThrough_;
}

void TranscriptDisplay::clearing(const console::Screen& screen) {
    takeRestOfPage(screen);
    emptyLineOwed_ = emptyLineOwed_ || anyRowTaken_;
    takenThrough_ = 0;
}

void TranscriptDisplay::takeRows(const console::Screen& screen, int through) {
    for (int row = takenThrough_ + 1; row <= through; ++row) {
        // Held back until a row follows, so repeated clears give one empty line and a final clear
        // gives none.
        if (emptyLineOwed_) pending_ += '\n';
        emptyLineOwed_ = false;
        pending_ += rowAsText(screen, row);
        pending_ += '\n';
        anyRowTaken_ = true;
    }
    // Stays put when the cursor has moved up, or rows would repeat.
    if (through > takenThrough_) takenThrough_ = through;
}

// Down to the last row with text, or the cursor's row when something stands before the
// cursor; the empty rows after them are no part of the page.
void TranscriptDisplay::takeRestOfPage(const console::Screen& screen) {
    int last =
        screen.cursorColumn() > 1 ? std::min(screen.cursorRow(), console::Screen::TEXT_ROWS) : 0;
    for (int row = console::Screen::TEXT_ROWS; row > last; --row) {
        if (hasText(screen, row)) {
            last = row;
            break;
        }
    }
    takeRows(screen, last);
}

void TranscriptDisplay::send() {
    if (pending_.empty()) return;
    writeAllWaitingForRoom(fd_, pending_);
    pending_.clear();
}

}  // namespace terminal
