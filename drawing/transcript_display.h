#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/display.h"
#include "console/screen.h"
#include "tty/codeset.h"

namespace terminal {

// The screen as plain text for an output that is not drawn on: every text row the
// program wrote, once, in the order the rows left the cursor behind, without trailing
// blanks and without any control sequence; characters spelled in the locale's codeset
// (Codeset::spelled: è as two bytes in UTF-8, one in Latin-1, "e'" in ASCII). A row
// goes out when the cursor has moved below it, when it scrolls out, when the screen is
// cleared, or at the end. A cleared screen becomes one empty line between the rows
// before it and the rows after it. The key-label row is not part of the transcript.
//
// Where someone reads the transcript on a terminal while the program waits for an
// answer, the question cannot wait for the row to end: the row the program waits on
// goes out at once up to its last character before the cursor (the question and its
// marker), and the rest, what was typed, when the row is left.
class TranscriptDisplay : public console::Display, private console::RowsLeaving {
  public:
    struct Outputs {
        // The whole transcript, typed answers included (a file, a pipe).
        std::optional<int> whole;
        // A terminal without cursor addressing, in canonical line input: it shows each
        // typed line and the line end itself (its echo, or the editor the user types
        // in), so it gets the transcript without what was typed on a row the program
        // waited on, and without that row's end.
        std::optional<int> terminalShowingTypedLines;
        // The count of lines that terminal has ended itself (read from it, their line
        // ends echoed): a row waited on without one, say after an interrupt from
        // outside, gets the rest of the row and its end after all.
        const std::uint64_t* linesEndedByTheTerminal = nullptr;
        // A terminal on which the reader of `whole` shows it (tee, cat): the row being
        // typed is shown here while it is typed, with carriage returns and blanks only,
        // and taken back before the row goes into the transcript.
        std::optional<int> rowBeingTyped;
        // With `rowBeingTyped`, in canonical line input: the terminal echoes the typed
        // line itself, right after the question, and ends it with a carriage return, in
        // place; the program takes the echoed line back when the row is done.
        bool rowEchoedByTheTerminal = false;
        // Someone reads the transcript while the program waits (a terminal above, or the
        // reader of a pipe): the question goes out at once.
        bool questionsAtOnce = false;
    };

    // The transcript begins at the row the screen's cursor is on now; its characters are
    // spelled in `codeset`.
    TranscriptDisplay(int outputFd, console::Screen& screen, Codeset codeset = Codeset());
    TranscriptDisplay(const Outputs& outputs, console::Screen& screen, Codeset codeset = Codeset());
    ~TranscriptDisplay() override;
    TranscriptDisplay(const TranscriptDisplay&) = delete;
    TranscriptDisplay& operator=(const TranscriptDisplay&) = delete;

    // Writes the rows above the cursor that have not gone out yet.
    void present(const console::Screen& screen) override;
    // The bell, on the terminals, once until the next wait; a file has none.
    void beep() override;
    // Writes what is left: the rows down to the last one with text or the cursor.
    void finish();

  private:
    void scrollingOut(const console::Screen& screen) override;
    void clearing(const console::Screen& screen) override;

    void takeRows(const console::Screen& screen, int through);
    void takeRestOfPage(const console::Screen& screen);
    void takeQuestion(const console::Screen& screen);
    void showRowBeingTyped(const console::Screen& screen);
    void takeBackRowBeingTyped();
    void send();
    void sendWhenFull();

    Outputs outputs_;
    Codeset codeset_;
    bool questionsAtOnce_;
    console::Screen& screen_;
    int takenThrough_;  // the rows of the screen already in the transcript
    bool anyRowTaken_ = false;
    bool emptyLineOwed_ = false;
    // The row below `takenThrough_`, when the program has waited on it: the columns of
    // it already sent (its question), whose text the typed part follows.
    bool waitedOnNextRow_ = false;
    std::uint64_t linesEndedAtTheQuestion_ = 0;
    int questionColumns_ = 0;
    int terminalQuestionColumns_ = 0;  // the same with the blanks before the cursor
    std::string question_;             // those columns as text
    bool echoToTakeBack_ = false;      // `rowEchoedByTheTerminal`: a line may stand there
    std::string typedShown_;  // blanks as wide as what `rowBeingTyped` shows after the question
    // What is not written yet: sent at every wait, and whenever it grows past a few tens
    // of KiB, so that a long input streams.
    std::string pendingWhole_;
    std::string pendingTerminal_;
    bool bellRung_ = false;  // since the last wait
};

}  // namespace terminal
