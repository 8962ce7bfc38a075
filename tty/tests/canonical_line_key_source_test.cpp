/*
 * Checks a key source that takes whole lines from a terminal in plain line mode and hands them out
 * key by key. Each test types on one end of a pseudo-terminal and takes keys from the source on
 * the slave end, so the terminal's own line editing lies between the two.
 */
#include "tty/canonical_line_key_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "testing/key_printer.h"
#include "testing/pseudo_terminal.h"
#include "testing/terminal_on_a_pseudo_terminal.h"
#include "testing/thread_state.h"
#include "testing/wait_until.h"
#include "tty/terminal.h"
#include "tty/terminal_restore.h"
#include "tty/terminal_signals.h"

namespace terminal {
namespace {

using testing_support::PseudoTerminal;

constexpr console::Key ch(std::uint8_t c) {
    return console::Key::text(c);
}
const console::Key ENTER = console::Key::of(console::KeyCode::Enter);

// The program's end of a pseudo-terminal in the plain line mode; the test types lines
// on the other end, which the terminal edits and hands over whole.
class CanonicalLines : public testing_support::TerminalOnAPseudoTerminal {
  protected:
    // A failed ASSERT here keeps gtest from running the test body, so no test waits for keys on a
    // terminal that was not set up.
    void SetUp() override {
        ASSERT_TRUE(pty.open());
        ASSERT_TRUE(terminal.enterPlainLineMode());
    }

    std::vector<console::Key> next(std::size_t count) { return nextKeys(source, count); }

    CanonicalLineKeySource source{pty.slave()};
};

TEST_F(CanonicalLines, EachLineComesWithItsEnterAfterTheTerminalsOwnEditing) {
    pty.type(
        "12\x7f"
        "3\r");  // Backspace is the terminal's, Enter a line end
    pty.type("w\n");
    // DEL rubs out the 2, so the first line gives 1, 3 and Enter, and the second gives w and
    // Enter: five keys from two lines.
    EXPECT_THAT(next(5), testing::ElementsAre(ch('1'), ch('3'), ENTER, ch('w'), ENTER));
    EXPECT_EQ(source.linesRead(), 2u);
}

TEST_F(CanonicalLines, TypeAheadIsTheRestOfTheLineAndTheLinesNotReadYet) {
    pty.type("ab\rcd\r");
    EXPECT_EQ(source.nextKey(), ch('a'));
    // At this point b and its Enter are left of the line begun, and cd is a line not read yet. If
    // either survived, it would come before the e.
    source.discardTypeAhead();
    pty.type("e\r");
    EXPECT_THAT(next(2), testing::ElementsAre(ch('e'), ENTER));
}

TEST_F(CanonicalLines, ASignalBetweenLinesCutsTheWaitShort) {
    installTerminalSignalHandlers();
    const pid_t waiting = testing_support::thisThread();
    std::thread sender([waiting] {
        // The signal has to find this thread already blocked in its read, so the sender polls
        // until the thread sleeps in the kernel.
        EXPECT_TRUE(testing_support::waitUntil(
            [waiting] { return testing_support::sleepsInTheKernel(waiting); }));
        ::kill(::getpid(), SIGWINCH);
    });
    EXPECT_EQ(source.nextKey(), console::Key::of(console::KeyCode::None));
    sender.join();
    takeResizeNotice();
    pty.type("k\r");
    EXPECT_THAT(next(2), testing::ElementsAre(ch('k'), ENTER));
}

}  // namespace
}  // namespace terminal
