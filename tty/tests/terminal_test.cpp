/*
 * Runs a Terminal on the program's end of a pseudo-terminal and looks at the result from both
 * sides: the modes read back with tcgetattr, and the bytes that reached the other end, through
 * pty.sent(). The tests follow its course: enter raw or plain line mode, record an undo for the
 * display, restore, resume after a stop, and give up the record at the end. Others take keys typed
 * ahead, ask for the cursor position and read the window size. One test uses two plain pipes
 * instead, because it needs an output it can fill up.
 */
#include "tty/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <thread>

#include "testing/pseudo_terminal.h"
#include "testing/thread_state.h"
#include "testing/wait_until.h"
#include "tty/terminal_restore.h"

namespace terminal {
namespace {

using namespace std::chrono_literals;
using testing_support::PseudoTerminal;
using testing_support::waitUntil;

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

class TerminalOnPty : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.open());
        ASSERT_EQ(::tcgetattr(pty.slave(), &user), 0);
    }
    // The order matters: restore() works from the record that forgetTerminalChanges() clears. The
    // record is not part of the Terminal object, so left alone it would carry over into a later
    // test in the same process.
    void TearDown() override {
        terminal.restore();
        forgetTerminalChanges();
    }
    termios now() const {
        termios modes{};
        ::tcgetattr(pty.slave(), &modes);
        return modes;
    }

    PseudoTerminal pty;
    Terminal terminal{pty.slave(), pty.slave()};
    termios user{};
};

// No key raises a signal: Ctrl+\\, Ctrl+C and Ctrl+Z come to the program as bytes.
TEST_F(TerminalOnPty, RawModeHasNoSignalCharacters) {
    ASSERT_TRUE(terminal.enterRawMode());
    const termios raw = now();
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | IEXTEN | ISIG), 0u);
    EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);
}

TEST_F(TerminalOnPty, OutputProcessingIsKeptOnlyWhenAsked) {
    // Without OPOST set at the start, finding it clear in raw mode would prove nothing.
    ASSERT_NE(user.c_oflag & OPOST, 0u) << "a fresh pseudo-terminal processes its output";
    ASSERT_TRUE(terminal.enterRawMode());
    EXPECT_EQ(now().c_oflag & OPOST, 0u);
    terminal.restore();
    ASSERT_TRUE(terminal.enterRawMode(OutputProcessing::Kept));
    EXPECT_EQ(now().c_oflag, user.c_oflag) << "others' line feeds still go out as CR LF";
    EXPECT_EQ(now().c_lflag & (ECHO | ICANON), 0u);
}

TEST_F(TerminalOnPty, PlainLineModeIsCanonicalWithTheUsersEcho) {
    for (const bool echo : {true, false}) {
        SCOPED_TRACE(echo ? "echo on" : "echo off");
        termios start = user;
        if (!echo) start.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // ICRNL is cleared beforehand, so that finding it set below shows that plain line mode
        // sets it itself rather than keeping the user's.
        start.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
        ASSERT_EQ(::tcsetattr(pty.slave(), TCSANOW, &start), 0);
        ASSERT_TRUE(terminal.enterPlainLineMode());
        const termios plain = now();
        EXPECT_NE(plain.c_lflag & ICANON, 0u);
        EXPECT_EQ((plain.c_lflag & ECHO) != 0, echo);
        EXPECT_NE(plain.c_iflag & ICRNL, 0u) << "Enter ends the line as a line feed does";
        EXPECT_NE(plain.c_oflag & OPOST, 0u);
        EXPECT_EQ(plain.c_cc[VERASE], user.c_cc[VERASE]) << "the terminal's own line editing";
        EXPECT_EQ(plain.c_cc[VEOF], user.c_cc[VEOF]);
        terminal.restore();
        EXPECT_TRUE(sameModes(now(), start));
        // restore() keeps the record for a later resume(), so it is cleared before the next round
        // sets other modes.
        forgetTerminalChanges();
    }
}

TEST_F(TerminalOnPty, PlainLinesEndedInPlaceByEnterEchoedAsItIs) {
    EXPECT_TRUE(terminal.echoes());
    ASSERT_TRUE(terminal.enterPlainLineMode(Terminal::LineEnd::InPlace));
    const termios plain = now();
    EXPECT_NE(plain.c_lflag & ICANON, 0u);
    EXPECT_EQ(plain.c_iflag & ICRNL, 0u) << "Enter stays a carriage return";
    EXPECT_EQ(plain.c_cc[VEOL], '\r') << "and ends the line";
    EXPECT_EQ(plain.c_lflag & ECHOCTL, 0u) << "echoed as itself, not as ^M";
    pty.type("ab\r");
    char line[8] = {};
    // In canonical mode read waits for a whole line, so it returns here only because VEOL makes
    // the carriage return end one. The zeroed array ends the string after the 3 bytes.
    EXPECT_EQ(::read(pty.slave(), line, sizeof line), 3);
    EXPECT_STREQ(line, "ab\r");
    EXPECT_EQ(pty.sent(), "ab\r") << "the cursor back at the start of the echoed line";
}

TEST_F(TerminalOnPty, RestoreGivesBackTheModesAndSendsTheUndo) {
    ASSERT_TRUE(terminal.enterRawMode());
    ASSERT_FALSE(sameModes(now(), user));
    terminal.recordDisplayUndo("\x1b[0m\x1b[?25h");
    terminal.restore();
    EXPECT_TRUE(sameModes(now(), user));
    EXPECT_EQ(pty.sent(), "\x1b[0m\x1b[?25h");
}

TEST_F(TerminalOnPty, ALaterUndoOfTheDisplayReplacesTheEarlierOne) {
    terminal.recordDisplayUndo("\x1b[r");
    terminal.recordDisplayUndo("\x1b[?7h");
    terminal.restore();
    EXPECT_EQ(pty.sent(), "\x1b[?7h");
}

TEST_F(TerminalOnPty, ResumeTakesTheRawModesBackAfterAStop) {
    ASSERT_TRUE(terminal.enterRawMode());
    const termios raw = now();
    terminal.restore();
    terminal.resume();
    EXPECT_TRUE(sameModes(now(), raw));
    terminal.restore();
    EXPECT_TRUE(sameModes(now(), user));
}

// The run's last restore forgets the record: a stop or a continue after it (Ctrl+Z typed
// while the program ends) takes no mode back.
TEST_F(TerminalOnPty, AfterTheLastRestoreAResumeChangesNothing) {
    ASSERT_TRUE(terminal.enterRawMode());
    terminal.recordDisplayUndo("\x1b[0m");
    terminal.restoreForGood();
    EXPECT_TRUE(sameModes(now(), user));
    EXPECT_EQ(pty.sent(), "\x1b[0m");
    terminal.resume();
    EXPECT_TRUE(sameModes(now(), user));
    terminal.restore();
    // sent() gives what came since its last call, or the first undo would show up again.
    EXPECT_EQ(pty.sent(), "") << "nothing left to undo";
}

// Typed under the user's modes, where Enter arrives as a line feed (ICRNL): a paste of
// two answers before the program took the terminal reads as two Enters.
TEST_F(TerminalOnPty, KeysTypedBeforeRawModeAreKeptWithEnterAsTyped) {
    ASSERT_NE(user.c_iflag & ICRNL, 0u) << "a pseudo-terminal starts with ICRNL";
    // ICRNL turns this into 1 LF 2 LF 3: two whole lines of 4 bytes, and a 3 that belongs to none
    // yet, hence the wait for 4 and not 5.
    pty.type("1\r2\r3");
    // until the line discipline has them (the whole lines, in canonical mode)
    ASSERT_TRUE(waitUntil([this] { return pty.typedUnread() >= 4; }));
    ASSERT_TRUE(terminal.enterRawMode());
    std::string typed;
    terminal.takeKeysTypedBefore(typed);
    EXPECT_EQ(typed, "1\r2\r3");
    pty.type("\n");  // in raw mode a line feed stays Ctrl+J
    // takeKeysTypedBefore appends, so the five bytes already taken and the line feed make 6.
    EXPECT_TRUE(waitUntil([&] {
        terminal.takeKeysTypedBefore(typed);
        return typed.size() >= 6;
    }));
    EXPECT_EQ(typed, "1\r2\r3\n");
}

TEST_F(TerminalOnPty, CursorPositionIsAskedAndKeysTypedMeanwhileKept) {
    ASSERT_TRUE(terminal.enterRawMode());
    pty.type("k\x1b[12;34R");  // the answer, after a key typed before the question
    std::string typed;
    // The parentheses keep the macro from taking the comma inside the braces for one between its
    // arguments.
    EXPECT_EQ(terminal.askCursorPosition(200ms, typed), (CursorReport{12, 34}));
    EXPECT_EQ(typed, "k");
    EXPECT_EQ(pty.sent(), "\x1b[6n");
}

// An output that is full for a moment (a non-blocking one, a slow link) still gets the
// whole question, and the answer is waited for.
TEST(CursorPosition, IsAskedOnAnOutputFullForAMoment) {
    int input[2];
    int output[2];
    ASSERT_EQ(::pipe(input), 0);
    ASSERT_EQ(::pipe(output), 0);
    // A full non-blocking pipe makes write return -1, which ends the filling loop; a blocking one
    // would hang there, as no reader runs yet.
    ASSERT_EQ(::fcntl(output[1], F_SETFL, O_NONBLOCK), 0);
    const std::string filler(4096, 'x');
    while (::write(output[1], filler.data(), filler.size()) > 0) {
    }
    std::string drained;
    // Taken here, since inside the lambda it would name the reader thread.
    const pid_t asking = testing_support::thisThread();
    std::thread reader([&] {
        // Once the question waits for room.
        EXPECT_TRUE(waitUntil([&] { return testing_support::sleepsInTheKernel(asking); }));
        char chunk[4096];
        for (;;) {
            const ssize_t count = ::read(output[0], chunk, sizeof chunk);
            if (count <= 0) return;
            drained.append(chunk, static_cast<std::size_t>(count));
            // Looked for in all that was read so far, so a question split over two reads is still
            // found.
            if (drained.ends_with("\x1b[6n")) {
                [[maybe_unused]] const ssize_t n = ::write(input[1], "\x1b[3;4R", 6);
                return;
            }
        }
    });
    Terminal terminal(input[0], output[1]);
    std::string typed;
    EXPECT_EQ(terminal.askCursorPosition(2000ms, typed), (CursorReport{3, 4}));
    ::close(output[1]);
    // Closing output[1] first gives end of file to a reader that never saw the whole question, so
    // that join does not wait for it; drained is looked at only once the thread is done.
    reader.join();
    EXPECT_TRUE(drained.ends_with("\x1b[6n"));
    for (int fd : {input[0], input[1], output[0]}) ::close(fd);
}

TEST_F(TerminalOnPty, NoCursorPositionWhenTheTerminalDoesNotAnswer) {
    ASSERT_TRUE(terminal.enterRawMode());
    pty.type("ab");
    std::string typed;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(terminal.askCursorPosition(100ms, typed), std::nullopt);
    // The two keys must not cut the wait short.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
    EXPECT_EQ(typed, "ab");
}

TEST_F(TerminalOnPty, SizeIsTheTerminalWindow) {
    winsize window{};
    window.ws_row = 30;
    window.ws_col = 100;
    ASSERT_EQ(::ioctl(pty.slave(), TIOCSWINSZ, &window), 0);
    const std::optional<Terminal::Size> size = terminal.size();
    ASSERT_TRUE(size);
    EXPECT_EQ(size->rows, 30);
    EXPECT_EQ(size->columns, 100);
}

}  // namespace
}  // namespace terminal
