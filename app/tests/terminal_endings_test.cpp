#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "testing/output_text.h"
#include "testing/program_texts.h"
#include "testing/screen_text.h"
#include "testing/temporary_directory.h"
#include "testing/tmux_session.h"
#include "testing/wait_until.h"

namespace app {
namespace {

using namespace std::chrono_literals;
using testing_support::BACK_TO_THE_SYSTEM;
using testing_support::CLOSING_QUESTION;
using testing_support::fileText;
using testing_support::INTERRUPTED;
using testing_support::OPENING_PROMPT;
using testing_support::rowWith;
using testing_support::TemporaryDirectory;
using testing_support::TmuxSession;
using testing_support::trimmed;
using testing_support::waitUntil;

// What is typed at the opening prompt follows its blank.
const std::string OPENING_LINE = OPENING_PROMPT + " ";

// The terminal as the program found it: the shell's modes, and the pane's own modes
// (cursor shown, autowrap, insert, scroll region) as a fresh pane has them.
void expectTheTerminalAsBefore(const TmuxSession& session) {
    EXPECT_EQ(session.modesAfter(), session.modesBefore());
    EXPECT_EQ(session.paneModes().text(), session.freshPaneModes().text());
}

class TerminalEnding : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(session.started()) << session.failure();
        ASSERT_TRUE(session.waitForText(OPENING_PROMPT)) << session.screen();
    }

    // Typed at the opening prompt, then the interrupt: the message follows the typed
    // text on its row, the closing line comes below, and a key ends the program with
    // the terminal as it was.
    void expectInterruptAfterTyping(const std::string& interruptKey) {
        session.type("abc");
        ASSERT_TRUE(session.waitForText(OPENING_LINE + "abc"));
        session.typeBytes(interruptKey);
        ASSERT_TRUE(session.waitForText(BACK_TO_THE_SYSTEM)) << session.screen();
        const std::string screen = session.screen();
        EXPECT_EQ(rowWith(screen, OPENING_PROMPT), OPENING_LINE + "abc" + INTERRUPTED);
        EXPECT_NE(screen.find(OPENING_LINE + "abc" + INTERRUPTED + "\n" + BACK_TO_THE_SYSTEM),
                  std::string::npos)
            << screen;
        EXPECT_EQ(session.pressAKeyUntilTheEnd(), 0);
        expectTheTerminalAsBefore(session);
    }

    TmuxSession session;
};

TEST_F(TerminalEnding, CtrlCWhileTypingInterruptsAndGivesTheTerminalBack) {
    expectInterruptAfterTyping("\x03");
}

TEST_F(TerminalEnding, CtrlBackslashStandsForCtrlBreak) {
    expectInterruptAfterTyping("\x1c");
}

TEST_F(TerminalEnding, TheProgramRunsInRawModesAndLeavesThemAtTheEnd) {
    EXPECT_NE(session.modesNow(), session.modesBefore());
    // The pane's entry (tmux-256color) has no rmam: autowrap is left as it was, and the
    // program relies on the cursor staying in the last column (xenl).
    EXPECT_TRUE(session.paneModes().autowrap) << "autowrap is not the entry's to change";
    session.press("Enter");
    ASSERT_TRUE(session.waitForText("COMUNICA IL NUMERO DI COLONNE")) << session.screen();
    session.typeBytes("\x03");
    ASSERT_TRUE(session.waitForText(BACK_TO_THE_SYSTEM)) << session.screen();
    EXPECT_EQ(session.pressAKeyUntilTheEnd(), 0);
    EXPECT_EQ(session.modesAfter(), session.modesBefore());
}

// A signal that ends the program from outside: the terminal is given back exactly as it
// was, then the program ends by that signal (the shell's status 128 + its number). No
// core is left for SIGQUIT.
struct EndingSignal {
    const char* name;
    int signal;
};

void PrintTo(const EndingSignal& ending, std::ostream* out) {
    *out << ending.name;
}

class SignalFromOutside : public testing::TestWithParam<EndingSignal> {
  protected:
    TmuxSession session{TmuxSession::Options{.before = "ulimit -c 0"}};
};

TEST_P(SignalFromOutside, GivesTheTerminalBackThenEndsTheProgramByTheSignal) {
    ASSERT_TRUE(session.started()) << session.failure();
    ASSERT_TRUE(session.waitForText(OPENING_PROMPT)) << session.screen();
    ASSERT_TRUE(session.signalProgram(GetParam().signal));
    EXPECT_EQ(session.waitForExit(5s), 128 + GetParam().signal);
    expectTheTerminalAsBefore(session);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, SignalFromOutside,
    testing::Values(EndingSignal{"SIGTERM", SIGTERM}, EndingSignal{"SIGHUP", SIGHUP},
                    EndingSignal{"SIGQUIT", SIGQUIT}, EndingSignal{"SIGPIPE", SIGPIPE}),
    [](const testing::TestParamInfo<EndingSignal>& info) { return std::string(info.param.name); });

// An interrupt signal from outside acts like the interrupt key.
TEST_F(TerminalEnding, InterruptSignalFromOutsideEndsTheRunAtTheNextCheck) {
    session.type("w");
    ASSERT_TRUE(session.waitForText(OPENING_LINE + "w"));
    ASSERT_TRUE(session.signalProgram(SIGINT));
    ASSERT_TRUE(session.waitForText(OPENING_LINE + "w" + INTERRUPTED)) << session.screen();
    ASSERT_TRUE(session.waitForText(BACK_TO_THE_SYSTEM)) << session.screen();
    EXPECT_EQ(session.pressAKeyUntilTheEnd(), 0);
    expectTheTerminalAsBefore(session);
}

// A result beyond the range of a Real: a section of 3.4028235E38 m^2 at 2.5 T gives a
// flux of 8.5E+38 Wb. The report, the closing line, a key, and the terminal as before.
TEST_F(TerminalEnding, AFatalErrorReportsAndGivesTheTerminalBack) {
    for (const char* answer : {"", "1", "1", "1", "3.4028235E38", "400", "1", "2.5"}) {
        session.type(answer);
        session.press("Enter");
    }
    ASSERT_TRUE(session.waitForText(BACK_TO_THE_SYSTEM)) << session.screen();
    EXPECT_EQ(rowWith(session.screen(), "Overflow").rfind("Overflow", 0), 0u) << session.screen();
    EXPECT_EQ(session.pressAKeyUntilTheEnd(), 0);
    expectTheTerminalAsBefore(session);
}

// A paste of a whole session's answers at the first prompt, before any of the other
// questions is asked: every answer is read in its turn and the run goes to its end.
TEST_F(TerminalEnding, ASessionPastedAtTheFirstPromptRunsToTheEnd) {
    session.paste("\n1\n1\n1\n1\n400\n1\n1.0\nW\n");
    EXPECT_EQ(session.waitForExit(10s), 0) << session.screen();
    const std::string screen = session.screen();
    EXPECT_EQ(rowWith(screen, "FMMA ="),
              "FMMA =  400  (As) ;    FMMC = 0.400E+03 (As) ;    FLUSSO = 0.100E+01 (Weber)");
    EXPECT_EQ(rowWith(screen, "SE VUOI USCIRE"), CLOSING_QUESTION + " W");
    expectTheTerminalAsBefore(session);
}

// The same paste while the shell still holds the terminal, before the program runs:
// typed under the shell's modes, each Enter arrives as a line feed, and is Enter still.
TEST(TypeAhead, ASessionPastedBeforeTheProgramStartsRunsToTheEnd) {
    // The shell starts the program once the paste has come, echoed under its modes.
    const TemporaryDirectory directory;
    ASSERT_TRUE(directory.made());
    const std::string pasted = directory.pathOf("pasted");
    TmuxSession session(
        TmuxSession::Options{.before = "while [ ! -e '" + pasted + "' ]; do sleep 0.01; done"});
    ASSERT_TRUE(session.started()) << session.failure();
    session.paste("\n1\n1\n1\n1\n400\n1\n1.0\nW\n");
    ASSERT_TRUE(session.waitForText("1.0")) << session.screen();
    std::ofstream{pasted};
    EXPECT_EQ(session.waitForExit(10s), 0) << session.screen();
    EXPECT_EQ(rowWith(session.screen(), "SE VUOI USCIRE"), CLOSING_QUESTION + " W");
    expectTheTerminalAsBefore(session);
}

// Keys from a file, the screen on the terminal: each line one answer, shown as typed;
// the file ends before the material is chosen, so the run ends with status 1 and a line
// on standard error, after leaving the pane as it was.
TEST(KeysFromAFile, ShowTheAnswersOnTheTerminalAndEndAtTheEndOfTheFile) {
    const TemporaryDirectory directory;
    ASSERT_TRUE(directory.made());
    std::ofstream(directory.pathOf("answers")) << "\n2\n";
    TmuxSession session(
        TmuxSession::Options{.redirections = "< '" + directory.pathOf("answers") + "'"});
    ASSERT_TRUE(session.started()) << session.failure();
    EXPECT_EQ(session.waitForExit(10s), 1) << session.screen();
    const std::string screen = session.screen();
    // The terminal wraps the line at its 80 columns.
    EXPECT_NE(screen.find("\n?\ncircuiti-magnetici: the input ended before the answer to "
                          "\"FORNISCI IL MATERIALE\nDELLA COLONNA 1 SCEGLIENDO COL NUMERO :\"\n"),
              std::string::npos)
        << screen;
    EXPECT_NE(screen.find("COMUNICA IL NUMERO DI COLONNE DEL CIRCUITO MAGNETICO CON 0 < NC <= 10 "
                          ":\n? 2\n"),
              std::string::npos)
        << screen;
    EXPECT_NE(screen.find("FORNISCI IL MATERIALE DELLA COLONNA  1"), std::string::npos) << screen;
    EXPECT_EQ(session.modesAfter(), session.modesBefore()) << "the terminal's modes untouched";
    EXPECT_EQ(session.paneModes().text(), session.freshPaneModes().text());
}

// Keys from the terminal, standard output into a file: the screen is drawn on the
// terminal through standard error, and the file gets the transcript, in plain text.
TEST(OutputIntoAFile, DrawsOnTheTerminalAndWritesTheTranscript) {
    const TemporaryDirectory directory;
    ASSERT_TRUE(directory.made());
    TmuxSession session(
        TmuxSession::Options{.redirections = "> '" + directory.pathOf("transcript") + "'"});
    ASSERT_TRUE(session.started()) << session.failure();
    ASSERT_TRUE(session.waitForText(OPENING_PROMPT)) << session.screen();
    session.paste("\n1\n1\n1\n1\n400\n1\n1.0\nW\n");
    EXPECT_EQ(session.waitForExit(10s), 0) << session.screen();
    EXPECT_EQ(rowWith(session.screen(), "SE VUOI USCIRE"), CLOSING_QUESTION + " W");
    expectTheTerminalAsBefore(session);

    const std::string transcript = fileText(directory.pathOf("transcript"));
    EXPECT_EQ(transcript.find('\x1b'), std::string::npos) << "no escape sequence";
    const std::string ending =
        "FMMA =  400  (As) ;    FMMC = 0.400E+03 (As) ;    FLUSSO = 0.100E+01 (Weber)\n"
        "\n"
        "SE VUOI USCIRE PREMI W , ALTRIMENTI UN ALTRO TASTO : ? W\n";
    ASSERT_GE(transcript.size(), ending.size()) << transcript;
    EXPECT_EQ(transcript.substr(transcript.size() - ending.size()), ending) << transcript;
    EXPECT_EQ(transcript.rfind("                      RISOLUZIONE CIRCUITI MAGNETICI\n", 0), 0u);
}

// The break key reaches the program alone, as a byte: the other processes of the job
// (tee after it, a script around it) live on and end as they would.
class BreakKeyInAJob : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(directory.made()); }

    // Starts the job, types at the opening prompt, then the break key; a key ends the
    // program after the closing message. `ready` says when the prompt waits for keys.
    void breakTheProgramIn(TmuxSession& session, const std::function<bool()>& ready) {
        ASSERT_TRUE(session.started()) << session.failure();
        ASSERT_TRUE(ready()) << session.screen();
        session.type("abc");
        // typed before the break, not with it
        ASSERT_TRUE(session.waitForText(OPENING_LINE + "abc")) << session.screen();
        session.typeBytes("\x1c");
        EXPECT_EQ(session.pressAKeyUntilTheEnd(), 0) << session.screen();
    }

    const TemporaryDirectory directory;
};

TEST_F(BreakKeyInAJob, TeeLivesOnAndItsCopyHoldsTheInterruptAndTheClosingMessage) {
    const std::string d = "'" + directory.path().string() + "/";
    TmuxSession session(TmuxSession::Options{.command = "{ \"$1\"; echo $? > " + d +
                                                        "program'; } | tee " + d +
                                                        "session.txt'; echo $? > " + d + "tee'"});
    // While standard output is a pipe, the screen and tee's copy share the terminal: the
    // prompt is known to be there once the opening text is in the copy.
    breakTheProgramIn(session, [&] {
        return waitUntil([&] {
            return fileText(directory.pathOf("session.txt")).find("RISOLUZIONE") !=
                   std::string::npos;
        });
    });
    EXPECT_EQ(trimmed(fileText(directory.pathOf("program")), "\n"), "0");
    EXPECT_EQ(trimmed(fileText(directory.pathOf("tee")), "\n"), "0");
    const std::string transcript = fileText(directory.pathOf("session.txt"));
    EXPECT_NE(transcript.find(OPENING_LINE + "abc" + INTERRUPTED + "\n" + BACK_TO_THE_SYSTEM),
              std::string::npos)
        << transcript;
}

TEST_F(BreakKeyInAJob, AScriptGoesOnAfterTheProgram) {
    TmuxSession session(
        TmuxSession::Options{.command = "sh -c '\"$0\"; echo \"next after $?\"' \"$1\""});
    breakTheProgramIn(session, [&] { return session.waitForText(OPENING_PROMPT); });
    EXPECT_NE(session.screen().find(OPENING_LINE + "abc" + INTERRUPTED + "\n" + BACK_TO_THE_SYSTEM),
              std::string::npos)
        << session.screen();
    EXPECT_TRUE(session.waitForText("next after 0")) << session.screen();
}

class StoppedProgram : public testing::Test {
  protected:
    TmuxSession session{TmuxSession::Options{.jobControl = true}};
};

// A stop from outside gives the shell its terminal modes; after the continue the
// program takes its own back, shows its screen and goes on where it was.
TEST_F(StoppedProgram, GivesTheTerminalBackAndTakesItAgainOnContinue) {
    ASSERT_TRUE(session.started()) << session.failure();
    ASSERT_TRUE(session.waitForText(OPENING_PROMPT)) << session.screen();
    session.type("ab");
    ASSERT_TRUE(session.waitForText(OPENING_LINE + "ab"));
    const std::string running = session.modesNow();
    ASSERT_TRUE(session.signalProgram(SIGTSTP));
    ASSERT_TRUE(session.waitUntilStopped(5s));
    EXPECT_EQ(session.modesNow(), session.modesBefore());
    EXPECT_EQ(session.paneModes().text(), session.freshPaneModes().text());

    session.continueAfterStop();
    EXPECT_TRUE(waitUntil([&] { return session.modesNow() == running; }));
    EXPECT_EQ(session.modesNow(), running);
    session.type("cd");
    ASSERT_TRUE(session.waitForText(OPENING_LINE + "abcd")) << session.screen();
    session.typeBytes("\x03");
    ASSERT_TRUE(session.waitForText(OPENING_LINE + "abcd" + INTERRUPTED)) << session.screen();
    EXPECT_EQ(session.pressAKeyUntilTheEnd(), 0);
    expectTheTerminalAsBefore(session);
}

// Ctrl+Z typed in the line editor is a character of the text (its glyph shows), and the
// program does not stop.
TEST_F(StoppedProgram, CtrlZTypedIsACharacterOfTheText) {
    ASSERT_TRUE(session.started()) << session.failure();
    ASSERT_TRUE(session.waitForText(OPENING_PROMPT)) << session.screen();
    session.typeBytes(
        "a\x1a"
        "b");
    ASSERT_TRUE(session.waitForText(OPENING_LINE + "a\u2192b")) << session.screen();
    EXPECT_FALSE(session.waitUntilStopped(300ms));
    session.typeBytes("\x03");
    EXPECT_EQ(session.pressAKeyUntilTheEnd(), 0);
    expectTheTerminalAsBefore(session);
}

}  // namespace
}  // namespace app
