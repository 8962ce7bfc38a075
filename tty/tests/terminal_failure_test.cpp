// The program failing in a way of its own, or ended from outside, on a terminal it has
// put in raw modes: in a child process on a pseudo-terminal, which the parent then finds
// as it was, the display's undo sent, the child ended by the signal of its failure.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

#include "testing/pseudo_terminal.h"
#include "tty/terminal.h"
#include "tty/terminal_signals.h"

namespace terminal {
namespace {

using testing_support::PseudoTerminal;

void throwUncaught() {
    throw std::runtime_error("nothing catches this");
}

void writeToAPipeNobodyReads() {
    int ends[2];
    if (::pipe(ends) != 0) return;
    ::close(ends[0]);
    [[maybe_unused]] const ssize_t written = ::write(ends[1], "x", 1);
}

void segmentationFault() {
    ::raise(SIGSEGV);
}

void terminatedFromOutside() {
    ::kill(::getpid(), SIGTERM);
}

struct Failure {
    const char* what;
    void (*fail)();
    int signal;  // the one that ends the child
};

const Failure FAILURES[] = {
    {"an exception nothing catches", throwUncaught, SIGABRT},
    {"a write to a pipe nobody reads", writeToAPipeNobodyReads, SIGPIPE},
    {"a segmentation fault", segmentationFault, SIGSEGV},
    {"termination from outside", terminatedFromOutside, SIGTERM},
};

// Outside the test's own catching of exceptions, as outside any in the program.
[[noreturn]] void failInTheChild(const Failure& failure, int terminalFd) noexcept {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    installTerminalSignalHandlers();
    Terminal terminal(terminalFd, terminalFd);
    if (!terminal.enterRawMode()) ::_exit(90);
    terminal.recordDisplayUndo("\x1b[?7h");
    failure.fail();
    ::_exit(91);  // the failure did not end the child
}

TEST(TerminalOnFailure, IsGivenBackBeforeTheProgramEnds) {
    for (const Failure& failure : FAILURES) {
        SCOPED_TRACE(failure.what);
        PseudoTerminal pty;
        ASSERT_TRUE(pty.open());
        termios user{};
        ASSERT_EQ(::tcgetattr(pty.slave(), &user), 0);

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) failInTheChild(failure, pty.slave());
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), failure.signal);

        termios after{};
        ASSERT_EQ(::tcgetattr(pty.slave(), &after), 0);
        EXPECT_EQ(after.c_lflag, user.c_lflag);
        EXPECT_EQ(after.c_iflag, user.c_iflag);
        EXPECT_EQ(after.c_oflag, user.c_oflag);
        EXPECT_EQ(after.c_cc[VINTR], user.c_cc[VINTR]);
        EXPECT_EQ(pty.sent(), "\x1b[?7h");
    }
}

}  // namespace
}  // namespace terminal
