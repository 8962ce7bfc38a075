#pragma once

#include <string>

#include "console/display.h"
#include "console/screen.h"

namespace terminal {

// The screen as plain text for an output that is not a terminal: every text row the
// program wrote, once, in the order the rows left the cursor behind, without trailing
// blanks and without any control sequence; characters in UTF-8 (è as two bytes). A row
// goes out when the cursor has moved below it, when it scrolls out, when the screen is
// cleared, or at the end. A cleared screen becomes one empty line between the rows
// before it and the rows after it. The key-label row is not part of the transcript.
class TranscriptDisplay : public console::Display, private console::RowsLeaving {
  public:
    // The transcript begins at the row the screen's cursor is on now.
    TranscriptDisplay(int outputFd, console::Screen& screen);
    ~TranscriptDisplay() override;
    TranscriptDisplay(const TranscriptDisplay&) = delete;
    TranscriptDisplay& operator=(const TranscriptDisplay&) = delete;

    // Writes the rows above the cursor that have not gone out yet.
    void present(const console::Screen& screen) override;
    // A transcript has no bell.
    void beep() override {}
    // Writes what is left: the rows down to the last one with text or the cursor.
    void finish();

  private:
    void scrollingOut(const console::Screen& screen) override;
    void clearing(const console::Screen& screen) override;

    void takeRows(const console::Screen& screen, int through);
    void takeRestOfPage(const console::Screen& screen);
    void send();

    int fd_;
    console::Screen& screen_;
    int takenThrough_;  // the rows of the screen already in the transcript
    bool anyRowTaken_ = false;
    bool emptyLineOwed_ = false;
    std::string pending_;
};

}  // namespace terminal
