#include <gtest/gtest.h>
#include <signal.h>

#include <sstream>
#include <string>
#include <thread>

#include "tmux_session.h"

namespace app {
namespace {

using namespace std::chrono_literals;
using testing_support::TmuxSession;

const std::string OPENING_PROMPT = "PER AVVIARE L'ELABORAZIONE PREMERE IL TASTO INVIO ";
// The pane shows no blanks at the end of a row.
const std::string OPENING_PROMPT_SHOWN = "PER AVVIARE L'ELABORAZIONE PREMERE IL TASTO INVIO";
const std::string INTERRUPTED = "*Interruzione*";
const std::string CLOSING = "Premere un tasto per tornare al sistema";

std::string rowWith(const std::string& screen, const std::string& text) {
    std::istringstream rows(screen);
    for (std::string row; std::getline(rows, row);) {
        if (row.find(text) != std::string::npos) return row;
    }
    return {};
}

// The closing message drops keys typed during its short pause, so a key is typed until
// the program has gone.
std::optional<int> pressAKeyUntilTheEnd(const TmuxSession& session) {
    for (int tries = 0; tries < 20; ++tries) {
        session.type("x");
        if (std::optional<int> status = session.waitForExit(250ms)) return status;
    }
    return std::nullopt;
}

class TerminalEnding : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(session.started()) << session.failure();
        ASSERT_TRUE(session.waitForText(OPENING_PROMPT_SHOWN)) << session.screen();
    }

    // Typed at the opening prompt, then the interrupt: the message follows the typed
    // text on its row, the closing line comes below, and a key ends the program with
    // the terminal as it was.
    void expectInterruptAfterTyping(const std::string& interruptKey) {
        session.type("abc");
        ASSERT_TRUE(session.waitForText(OPENING_PROMPT + "abc"));
        session.typeBytes(interruptKey);
        ASSERT_TRUE(session.waitForText(CLOSING)) << session.screen();
        const std::string screen = session.screen();
        EXPECT_EQ(rowWith(screen, OPENING_PROMPT), OPENING_PROMPT + "abc" + INTERRUPTED);
        EXPECT_NE(screen.find(OPENING_PROMPT + "abc" + INTERRUPTED + "\n" + CLOSING),
                  std::string::npos)
            << screen;
        EXPECT_EQ(pressAKeyUntilTheEnd(session), 0);
        EXPECT_EQ(session.modesAfter(), session.modesBefore());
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
    session.press("Enter");
    ASSERT_TRUE(session.waitForText("COMUNICA IL NUMERO DI COLONNE")) << session.screen();
    session.typeBytes("\x03");
    ASSERT_TRUE(session.waitForText(CLOSING)) << session.screen();
    EXPECT_EQ(pressAKeyUntilTheEnd(session), 0);
    EXPECT_EQ(session.modesAfter(), session.modesBefore());
}

TEST_F(TerminalEnding, TerminationFromOutsideGivesTheTerminalBack) {
    ASSERT_TRUE(session.signalProgram(SIGTERM));
    EXPECT_EQ(session.waitForExit(5s), 128 + SIGTERM);
    EXPECT_EQ(session.modesAfter(), session.modesBefore());
}

TEST_F(TerminalEnding, HangupGivesTheTerminalBack) {
    ASSERT_TRUE(session.signalProgram(SIGHUP));
    EXPECT_EQ(session.waitForExit(5s), 128 + SIGHUP);
    EXPECT_EQ(session.modesAfter(), session.modesBefore());
}

// An interrupt signal from outside acts like the interrupt key.
TEST_F(TerminalEnding, InterruptSignalFromOutsideEndsTheRunAtTheNextCheck) {
    session.type("w");
    ASSERT_TRUE(session.waitForText(OPENING_PROMPT + "w"));
    ASSERT_TRUE(session.signalProgram(SIGINT));
    ASSERT_TRUE(session.waitForText(OPENING_PROMPT + "w" + INTERRUPTED)) << session.screen();
    ASSERT_TRUE(session.waitForText(CLOSING)) << session.screen();
    EXPECT_EQ(pressAKeyUntilTheEnd(session), 0);
    EXPECT_EQ(session.modesAfter(), session.modesBefore());
}

class StoppedProgram : public testing::Test {
  protected:
    TmuxSession session{TmuxSession::Options{.jobControl = true}};
};

// A stop from outside gives the shell its terminal modes; after the continue the
// program takes its own back, shows its screen and goes on where it was.
TEST_F(StoppedProgram, GivesTheTerminalBackAndTakesItAgainOnContinue) {
    ASSERT_TRUE(session.started()) << session.failure();
    ASSERT_TRUE(session.waitForText(OPENING_PROMPT_SHOWN)) << session.screen();
    session.type("ab");
    ASSERT_TRUE(session.waitForText(OPENING_PROMPT + "ab"));
    const std::string running = session.modesNow();
    ASSERT_TRUE(session.signalProgram(SIGTSTP));
    ASSERT_TRUE(session.waitUntilStopped(5s));
    EXPECT_EQ(session.modesNow(), session.modesBefore());

    session.continueAfterStop();
    for (int tries = 0; tries < 100 && session.modesNow() != running; ++tries)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(session.modesNow(), running);
    session.type("cd");
    ASSERT_TRUE(session.waitForText(OPENING_PROMPT + "abcd")) << session.screen();
    session.typeBytes("\x03");
    ASSERT_TRUE(session.waitForText(OPENING_PROMPT + "abcd" + INTERRUPTED)) << session.screen();
    EXPECT_EQ(pressAKeyUntilTheEnd(session), 0);
    EXPECT_EQ(session.modesAfter(), session.modesBefore());
}

}  // namespace
}  // namespace app
