#include "drawing/transcript_display.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "drawing/terminal_sequences.h"
#include "tty/codeset.h"
#include "tty/failed_write.h"

namespace terminal {

namespace {

// The transcript waits in memory at most this long: beyond it, it is written as it is
// made, whatever the input's length and however long the program goes without a wait.
constexpr std::size_t BUFFER_SIZE = 32 * 1024;

// Columns `from` to `to` of a row, as text.
std::string cellsAsText(const Codeset& codeset, const console::Screen& screen, int row, int from,
                        int to) {
    std::string text;
    for (int column = from; column <= to; ++column)
        text += codeset.spelled(screen.cell(row, column).character);
    return text;
}

// The row from column `from` on, without its trailing blanks.
std::string restOfRow(const Codeset& codeset, const console::Screen& screen, int row, int from) {
    std::string text = cellsAsText(codeset, screen, row, from, console::Screen::COLUMNS);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

bool hasText(const console::Screen& screen, int row) {
    for (int column = 1; column <= console::Screen::COLUMNS; ++column) {
        if (!console::isBlank(screen.cell(row, column).character)) return true;
    }
    return false;
}

// The last column before `column` with a character on it, or 0.
int lastTextBefore(const console::Screen& screen, int row, int column) {
    int last = std::min(column - 1, console::Screen::COLUMNS);
    while (last > 0 && console::isBlank(screen.cell(row, last).character)) --last;
    return last;
}

// Gives the reader of a pipe a moment to take what is in it, so that a row drawn on its
// terminal does not overtake the transcript on its way there.
void letTheReaderCatchUp(int fd) {
    constexpr auto MOST = std::chrono::milliseconds(100);
    const auto until = std::chrono::steady_clock::now() + MOST;
    for (;;) {
        int unread = 0;
        if (::ioctl(fd, FIONREAD, &unread) != 0 || unread == 0) return;
        if (std::chrono::steady_clock::now() >= until) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

TranscriptDisplay::TranscriptDisplay(int outputFd, console::Screen& screen, Codeset codeset)
    : TranscriptDisplay(Outputs{outputFd, std::nullopt, nullptr, std::nullopt, false, false},
                        screen, codeset) {}

TranscriptDisplay::TranscriptDisplay(const Outputs& outputs, console::Screen& screen,
                                     Codeset codeset)
    : outputs_(outputs),
      codeset_(codeset),
      questionsAtOnce_(outputs.questionsAtOnce || outputs.terminalShowingTypedLines ||
                       outputs.rowBeingTyped),
      screen_(screen),
      takenThrough_(screen.cursorRow() - 1) {
    screen_.watchRowsLeaving(this);
}

TranscriptDisplay::~TranscriptDisplay() {
    screen_.watchRowsLeaving(nullptr);
}

void TranscriptDisplay::present(const console::Screen& screen) {
    bellRung_ = false;
    takeRows(screen, std::min(screen.cursorRow(), console::Screen::TEXT_ROWS + 1) - 1);
    takeQuestion(screen);
    send();
    showRowBeingTyped(screen);
}

void TranscriptDisplay::beep() {
    // Keys refused together (a paste past the answer's end) ring once.
    if (bellRung_) return;
    bellRung_ = true;
    for (const std::optional<int>& terminal :
         {outputs_.terminalShowingTypedLines, outputs_.rowBeingTyped}) {
        if (terminal) writeOrEndTheRun(*terminal, "\a");
    }
}

void TranscriptDisplay::finish() {
    // The run is over: no line is echoed on the row below the last answer, and erasing
    // it could erase the reader's last rows still on their way.
    echoToTakeBack_ = false;
    takeRestOfPage(screen_);
    takeBackRowBeingTyped();
    send();
}

void TranscriptDisplay::scrollingOut(const console::Screen& screen) {
    if (takenThrough_ == 0) takeRows(screen, 1);
    --takenThrough_;
}

void TranscriptDisplay::clearing(const console::Screen& screen) {
    takeRestOfPage(screen);
    if (waitedOnNextRow_) {
        // A question on a row left blank after it (a clear right after it was asked).
        takeBackRowBeingTyped();
        if (questionColumns_ > 0) {
            pendingWhole_ += '\n';
            pendingTerminal_ += '\n';
        }
        waitedOnNextRow_ = false;
        questionColumns_ = 0;
        question_.clear();
    }
    emptyLineOwed_ = emptyLineOwed_ || anyRowTaken_;
    takenThrough_ = 0;
    sendWhenFull();
}

void TranscriptDisplay::takeRows(const console::Screen& screen, int through) {
    for (int row = takenThrough_ + 1; row <= through; ++row) {
        const bool waitedOn = row == takenThrough_ + 1 && waitedOnNextRow_;
        const bool endedByTheTerminal =
            waitedOn && (outputs_.linesEndedByTheTerminal == nullptr ||
                         *outputs_.linesEndedByTheTerminal != linesEndedAtTheQuestion_);
        if (waitedOn) {
            takeBackRowBeingTyped();
        } else if (emptyLineOwed_) {
            pendingWhole_ += '\n';
            pendingTerminal_ += '\n';
        }
        emptyLineOwed_ = false;
        const std::string rest =
            restOfRow(codeset_, screen, row, waitedOn ? questionColumns_ + 1 : 1);
        pendingWhole_ += rest;
        pendingWhole_ += '\n';
        if (!endedByTheTerminal) {
            pendingTerminal_ +=
                waitedOn ? restOfRow(codeset_, screen, row, terminalQuestionColumns_ + 1) : rest;
            pendingTerminal_ += '\n';
        }
        anyRowTaken_ = true;
    }
    if (through > takenThrough_) {
        takenThrough_ = through;
        waitedOnNextRow_ = false;
        questionColumns_ = 0;
        question_.clear();
    }
    sendWhenFull();
}

// The first wait on a row sends what stands on it before the cursor.
void TranscriptDisplay::takeQuestion(const console::Screen& screen) {
    const int row = screen.cursorRow();
    if (!questionsAtOnce_ || waitedOnNextRow_ || row != takenThrough_ + 1 ||
        row > console::Screen::TEXT_ROWS)
        return;
    waitedOnNextRow_ = true;
    if (outputs_.linesEndedByTheTerminal)
        linesEndedAtTheQuestion_ = *outputs_.linesEndedByTheTerminal;
    questionColumns_ = lastTextBefore(screen, row, screen.cursorColumn());
    question_ = cellsAsText(codeset_, screen, row, 1, questionColumns_);
    if (emptyLineOwed_) {
        pendingWhole_ += '\n';
        pendingTerminal_ += '\n';
        emptyLineOwed_ = false;
    }
    pendingWhole_ += question_;
    // The terminal's echo of the answer follows the cursor, so it gets the blanks before
    // the cursor too; the transcript gets them only if text follows.
    terminalQuestionColumns_ = std::min(screen.cursorColumn() - 1, console::Screen::COLUMNS);
    pendingTerminal_ += cellsAsText(codeset_, screen, row, 1, terminalQuestionColumns_);
    anyRowTaken_ = true;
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

// The typed part of the row waited on, drawn again whole from the row's start after every
// change, so that nothing but a carriage return and blanks is needed to correct it.
void TranscriptDisplay::showRowBeingTyped(const console::Screen& screen) {
    if (!outputs_.rowBeingTyped || !waitedOnNextRow_) return;
    const int row = screen.cursorRow();
    if (row != takenThrough_ + 1) return;
    const int cursor = std::min(screen.cursorColumn(), console::Screen::COLUMNS + 1);
    // The echo follows the question's last character: a blank written before it could
    // overtake the question on its way through the reader.
    if (outputs_.rowEchoedByTheTerminal) {
        echoToTakeBack_ = true;
        return;
    }
    const int end = std::max(lastTextBefore(screen, row, console::Screen::COLUMNS + 1), cursor - 1);
    const std::string typed = cellsAsText(codeset_, screen, row, questionColumns_ + 1, end);
    const std::string beforeCursor =
        cellsAsText(codeset_, screen, row, questionColumns_ + 1, cursor - 1);
    const int typedColumns = std::max(end - questionColumns_, 0);
    const int shownColumns = static_cast<int>(typedShown_.size());
    const bool anyTyped = typed.find_first_not_of(' ') != std::string::npos;
    if (!anyTyped && shownColumns == 0) return;  // the question alone is the transcript's
    std::string bytes = "\r" + question_ + typed;
    bytes.append(static_cast<std::size_t>(std::max(shownColumns - typedColumns, 0)), ' ');
    bytes += "\r" + question_ + beforeCursor;
    if (outputs_.whole) letTheReaderCatchUp(*outputs_.whole);
    writeOrEndTheRun(*outputs_.rowBeingTyped, bytes);
    typedShown_.assign(static_cast<std::size_t>(typedColumns), ' ');
}

void TranscriptDisplay::takeBackRowBeingTyped() {
    if (outputs_.rowBeingTyped && echoToTakeBack_) {
        // The echoed line, whatever the terminal's line editing left of it; short of the
        // last column, where a terminal with automatic margins may wrap at once.
        const int width = std::max(console::Screen::COLUMNS - 1 - questionColumns_, 0);
        const std::string blanks(static_cast<std::size_t>(width), ' ');
        writeOrEndTheRun(*outputs_.rowBeingTyped, "\r" + question_ + blanks + "\r" + question_);
        echoToTakeBack_ = false;
        return;
    }
    if (!outputs_.rowBeingTyped || typedShown_.empty()) return;
    const std::string bytes = "\r" + question_ + typedShown_ + "\r" + question_;
    writeOrEndTheRun(*outputs_.rowBeingTyped, bytes);
    typedShown_.clear();
}

void TranscriptDisplay::sendWhenFull() {
    if (pendingWhole_.size() >= BUFFER_SIZE || pendingTerminal_.size() >= BUFFER_SIZE) send();
}

void TranscriptDisplay::send() {
    if (outputs_.whole && !pendingWhole_.empty()) writeOrEndTheRun(*outputs_.whole, pendingWhole_);
    if (outputs_.terminalShowingTypedLines && !pendingTerminal_.empty())
        writeOrEndTheRun(*outputs_.terminalShowingTypedLines, pendingTerminal_);
    pendingWhole_.clear();
    pendingTerminal_.clear();
}

}  // namespace terminal
