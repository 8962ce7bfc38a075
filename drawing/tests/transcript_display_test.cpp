/*
 * Drives a TranscriptDisplay with a real Screen and pipes in place of its outputs, and compares
 * the exact bytes that come out. A test writes characters and moves the cursor on the screen,
 * calls present(), beep() or finish(), then drains a pipe, so an expectation covers just what was
 * sent since the previous read. The display follows the screen from its construction on, being
 * told of rows that scroll out or are cleared, so it has to exist before the output under test is
 * made. One fixture checks a plain transcript; the other adds a terminal on which the answer is
 * typed.
 */
#include "drawing/transcript_display.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace terminal {
namespace {

constexpr console::Attribute GREY{7, 0, false};

// A screen written to directly, shown as a transcript on a pipe that the test reads.
class Transcript : public ::testing::Test {
  protected:
    // The read end doesn't block, so a read of an empty pipe fails at once and ends the loop in
    // written() instead of hanging the test.
    Transcript() {
        if (::pipe(ends_) != 0) ADD_FAILURE() << "pipe";
        ::fcntl(ends_[0], F_SETFL, O_NONBLOCK);
    }
    ~Transcript() override {
        ::close(ends_[0]);
        ::close(ends_[1]);
    }

    // Made on the first call and not with the fixture, because the display counts the rows above
    // the cursor as already taken when it is constructed. A test that starts lower down moves the
    // cursor first and calls this next.
    TranscriptDisplay& display() {
        if (!display_) display_.emplace(ends_[1], screen);
        return *display_;
    }
    // One byte fills one cell, so text is given in code page 437, while the expected output is
    // UTF-8.
    void write(std::string_view text, console::Attribute attribute = GREY) {
        for (char c : text) screen.putCharacter(static_cast<std::uint8_t>(c), attribute);
    }
    void line(std::string_view text) {
        write(text);
        screen.newLine(GREY);
    }
    // What the display has written since the last call.
    std::string written() {
        std::string text;
        char chunk[4096];
        for (ssize_t n; (n = ::read(ends_[0], chunk, sizeof chunk)) > 0;)
            text.append(chunk, static_cast<std::size_t>(n));
        return text;
    }

    // Declared before display_ and so destroyed after it: the display's destructor still calls the
    // screen to stop watching it.
    console::Screen screen;

  private:
    int ends_[2] = {-1, -1};
    std::optional<TranscriptDisplay> display_;
};

TEST_F(Transcript, ARowGoesOutOnceTheCursorHasLeftItAndOnlyOnce) {
    display();
    write("? 12");
    display().present(screen);
    EXPECT_EQ(written(), "") << "the row being typed on may still change";
    screen.newLine(GREY);
    display().present(screen);
    EXPECT_EQ(written(), "? 12\n");
    display().present(screen);
    EXPECT_EQ(written(), "");
    line("");
    line("NEXT");
    display().present(screen);
    EXPECT_EQ(written(), "\nNEXT\n") << "an empty row in between is an empty line";
}

TEST_F(Transcript, RowsScrolledOutBetweenTwoPresentsAreAllThereInOrder) {
    screen.moveCursor(24, 1);
    display();
    std::string expected;
    for (int i = 1; i <= 30; ++i) {
        line("line " + std::to_string(i));
        expected += "line " + std::to_string(i) + "\n";
    }
    display().present(screen);
    EXPECT_EQ(written(), expected);
    EXPECT_EQ(screen.scrollCount(), 30u);
}

// A run that never waits (a long input from a file) writes its transcript as it is
// made: never more than a few tens of KiB wait in memory.
TEST_F(Transcript, ALongRunWithoutAWaitIsWrittenAsItIsMade) {
    screen.moveCursor(24, 1);
    display();
    std::string expected;
    std::string got;
    std::size_t mostWaiting = 0;
    for (int i = 1; i <= 3000; ++i) {
        const std::string row = "row " + std::to_string(i) + std::string(70, '.');
        line(row);
        expected += row + "\n";
        // Drained on each pass: unread, the transcript would fill the pipe and the display's write
        // would block this single thread.
        got += written();
        // What waits is less than the 32 KiB at which the display sends, plus at most 23 finished
        // rows of up to 79 bytes still on the screen: under 34.6 KB, within the limit of 40 KiB.
        mostWaiting = std::max(mostWaiting, expected.size() - got.size());
    }
    EXPECT_GT(got.size(), expected.size() / 2) << "written before any present";
    EXPECT_LE(mostWaiting, 40u * 1024);
    display().present(screen);
    got += written();
    EXPECT_EQ(got, expected);
}

TEST_F(Transcript, AClearedScreenBecomesOneEmptyLine) {
    display();
    screen.clear(GREY);  // nothing before it: no empty line at the top
    line("FIRST PAGE");
    line("");  // the empty rows at the end of a page are no part of it
    screen.clear(GREY);
    screen.clear(console::Attribute{7, 4, false});  // two clears in a row are still one
    line("SECOND PAGE");
    display().present(screen);
    EXPECT_EQ(written(), "FIRST PAGE\n\nSECOND PAGE\n");
}

TEST_F(Transcript, RowsArePlainTextWithoutTrailingBlanksInUtf8) {
    display();
    write("colonna", console::Attribute{14, 5, true});
    write("   ");
    screen.newLine(GREY);
    write("perch\x8A tipo");  // code page 437 e grave
    screen.newLine(GREY);
    // The length is given because the text holds a NUL, at which a plain literal would end. That
    // NUL comes out as the blank before the x.
    write(std::string_view("\x1b[2J\x07\x00x", 7));  // typed control bytes show as glyphs
    screen.newLine(GREY);
    display().present(screen);
    EXPECT_EQ(written(), "colonna\nperch\xC3\xA8 tipo\n\xE2\x86\x90[2J\xE2\x80\xA2 x\n");
}

TEST_F(Transcript, FinishWritesTheRestDownToTheLastText) {
    screen.moveCursor(5, 1);
    screen.setCell(3, 1, console::Cell{'X', GREY});  // above the start: not the program's
    display();
    screen.setCell(console::Screen::KEY_LABEL_ROW, 1, console::Cell{'K', GREY});
    write("SE VUOI USCIRE PREMI W , ALTRIMENTI UN ALTRO TASTO : ? w");
    display().present(screen);
    EXPECT_EQ(written(), "");
    display().finish();
    EXPECT_EQ(written(), "SE VUOI USCIRE PREMI W , ALTRIMENTI UN ALTRO TASTO : ? w\n");

    // The display keeps its place after finish(), so a second call writes only the rows added
    // since.
    screen.newLine(GREY);
    line("Premere un tasto per tornare al sistema");
    screen.newLine(GREY);
    display().finish();
    EXPECT_EQ(written(), "Premere un tasto per tornare al sistema\n")
        << "the empty rows the cursor left behind at the end are dropped";
}

TEST_F(Transcript, TextBelowTheCursorIsKeptAtTheEnd) {
    display();
    write(std::string(85, 'a'));  // an answer wrapped onto a second row
    screen.moveCursor(1, 10);     // Home: the cursor back on the first row
    display().present(screen);
    EXPECT_EQ(written(), "");
    display().finish();
    EXPECT_EQ(written(), std::string(80, 'a') + "\n" + std::string(5, 'a') + "\n");
}

// A transcript that someone reads while the program waits, on a pipe and on a terminal,
// both read by the test.
class TranscriptRead : public ::testing::Test {
  protected:
    TranscriptRead() {
        for (int* ends : {whole_, terminal_}) {
            if (::pipe(ends) != 0) ADD_FAILURE() << "pipe";
            ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
        }
    }
    ~TranscriptRead() override {
        display_.reset();
        for (int fd : {whole_[0], whole_[1], terminal_[0], terminal_[1]}) ::close(fd);
    }

    // RowDrawn has the display draw the typed text itself, RowEchoed leaves that to the terminal
    // and only blanks the line afterwards, and TypedLinesShown sends the terminal the transcript
    // without the lines it has echoed.
    enum class Kind { RowDrawn, RowEchoed, TypedLinesShown };
    // The whole transcript on one pipe, and the other as a terminal of the given kind.
    TranscriptDisplay& display(Kind kind) {
        TranscriptDisplay::Outputs outputs;
        outputs.whole = whole_[1];
        if (kind == Kind::TypedLinesShown) {
            outputs.terminalShowingTypedLines = terminal_[1];
            // Passed by address: the display compares the count at the question with the count
            // when the row is done, so a test plays the terminal's part by raising linesEnded in
            // between.
            outputs.linesEndedByTheTerminal = &linesEnded;
        } else {
            outputs.rowBeingTyped = terminal_[1];
            outputs.rowEchoedByTheTerminal = kind == Kind::RowEchoed;
            outputs.questionsAtOnce = true;
        }
        return display_.emplace(outputs, screen);
    }
    void write(std::string_view text) {
        for (char c : text) screen.putCharacter(static_cast<std::uint8_t>(c), GREY);
    }
    static std::string readAll(int fd) {
        std::string text;
        char chunk[4096];
        for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;)
            text.append(chunk, static_cast<std::size_t>(n));
        return text;
    }
    std::string whole() { return readAll(whole_[0]); }
    std::string terminal() { return readAll(terminal_[0]); }

    console::Screen screen;
    std::uint64_t linesEnded = 0;

  private:
    int whole_[2] = {-1, -1};
    int terminal_[2] = {-1, -1};
    std::optional<TranscriptDisplay> display_;
};

TEST_F(TranscriptRead, TheQuestionGoesOutAtOnceAndTheAnswerWhenItsRowIsLeft) {
    TranscriptDisplay& shown = display(Kind::RowDrawn);
    write("FMMA :");
    screen.newLine(GREY);
    write("? ");
    shown.present(screen);
    EXPECT_EQ(whole(), "FMMA :\n?") << "the blank after the marker waits for text after it";
    write("4");
    shown.present(screen);
    write("00");
    shown.present(screen);
    EXPECT_EQ(whole(), "") << "what is typed may still change";
    screen.newLine(GREY);
    write("? ");
    shown.present(screen);
    EXPECT_EQ(whole(), " 400\n?");
    screen.newLine(GREY);  // an empty answer
    shown.finish();
    EXPECT_EQ(whole(), "\n") << "no blank at the end of a row";
}

TEST_F(TranscriptRead, TheRowBeingTypedIsShownWithReturnsAndBlanksAndTakenBack) {
    TranscriptDisplay& shown = display(Kind::RowDrawn);
    write("? ");
    shown.present(screen);
    EXPECT_EQ(terminal(), "") << "nothing typed: the question is the transcript's";
    // Emptying this pipe also keeps the next present() quick, since it waits up to 100 ms for the
    // transcript to be read before it draws the row.
    EXPECT_EQ(whole(), "?") << "read, as tee reads it, before the answer is drawn";
    write("12");
    shown.present(screen);
    EXPECT_EQ(terminal(), "\r? 12\r? 12");
    // Three columns were drawn after the question mark and two remain, so one blank is added to
    // cover the old 2.
    screen.moveCursor(1, 4);  // the 2 rubbed out, the cursor back on it
    write(" ");
    screen.moveCursor(1, 4);
    shown.present(screen);
    EXPECT_EQ(terminal(), "\r? 1 \r? 1") << "drawn again, the 2 blanked, the cursor on it";
    shown.beep();
    EXPECT_EQ(terminal(), "\a");
    shown.beep();
    shown.beep();
    EXPECT_EQ(terminal(), "") << "rung once until the next wait";
    screen.newLine(GREY);
    shown.present(screen);
    EXPECT_EQ(terminal(), "\r?  \r?") << "taken back before the transcript's row";
    shown.beep();
    EXPECT_EQ(terminal(), "\a") << "after a wait the bell rings again";
    EXPECT_EQ(whole(), " 1\n");
}

TEST_F(TranscriptRead, ALineEchoedInPlaceIsTakenBackWhenItsRowIsDone) {
    TranscriptDisplay& shown = display(Kind::RowEchoed);
    write("SE VUOI USCIRE : ? ");
    shown.present(screen);
    write("W");
    shown.present(screen);
    EXPECT_EQ(terminal(), "") << "the terminal echoes the line itself";
    screen.newLine(GREY);
    shown.present(screen);
    // The question fills 18 columns, so 61 blanks reach column 79.
    const std::string question = "SE VUOI USCIRE : ?";
    EXPECT_EQ(terminal(),
              "\r" + question + std::string(79 - question.size(), ' ') + "\r" + question)
        << "the whole echoed line, short of the last column";
    EXPECT_EQ(whole(), question + " W\n");
    shown.finish();
    EXPECT_EQ(terminal(), "") << "no line below the last answer to take back";
}

TEST_F(TranscriptRead, ATerminalThatShowsTypedLinesGetsTheRestOfTheTranscriptOnly) {
    TranscriptDisplay& shown = display(Kind::TypedLinesShown);
    write("COLONNE :");
    screen.newLine(GREY);
    write("? ");
    shown.present(screen);
    EXPECT_EQ(terminal(), "COLONNE :\n? ") << "the cursor's blank too: the echo follows it";
    write("2");
    shown.present(screen);
    // Must come after the present() that sent the question, which notes the count, and before the
    // one that takes the finished row.
    ++linesEnded;  // the line read, its end echoed
    screen.newLine(GREY);
    write("MENU");
    screen.newLine(GREY);
    write("? ");
    shown.present(screen);
    EXPECT_EQ(terminal(), "MENU\n? ") << "the typed line and its end are the terminal's own";
    shown.beep();
    EXPECT_EQ(terminal(), "\a");
    EXPECT_EQ(whole(), "COLONNE :\n? 2\nMENU\n?") << "no bell in the transcript";

    // The count hasn't changed since this question, so the terminal gets the row from column 3 on,
    // after the "? " it already shows. "Premere" follows without a line end, as the text before
    // the cursor on a newly waited-on row.
    write("*Interruzione*");  // an interrupt from outside, no line typed
    screen.newLine(GREY);
    write("Premere");
    shown.present(screen);
    EXPECT_EQ(terminal(), "*Interruzione*\nPremere") << "the row's rest and its end after all";
}

}  // namespace
}  // namespace terminal
