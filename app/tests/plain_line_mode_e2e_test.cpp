// The real program on a terminal without cursor addressing it can send (TERM=dumb, or
// vt52 whose addressing is in characters), a pseudo-terminal in its usual canonical modes with
// echo: every byte the program sends is read back, and the user's answers are typed on it as lines.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "testing/output_text.h"
#include "testing/pseudo_terminal.h"
#include "testing/screen_text.h"
#include "testing/wait_until.h"

extern char** environ;

namespace app {
namespace {

using namespace std::chrono_literals;
using testing_support::PseudoTerminal;
using testing_support::timesIn;
using testing_support::waitUntil;

// The program with its three standard streams on the pseudo-terminal (or its keys from
// a pipe), under TERM=dumb or the TERM given.
class DumbTerminalRun {
  public:
    explicit DumbTerminalRun(const PseudoTerminal& pty, bool keysFromAPipe = false,
                             const std::string& term = "dumb")
        : pty_(pty) {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::string(*entry).rfind("TERM=", 0) != 0) environment.emplace_back(*entry);
        }
        environment.emplace_back("TERM=" + term);
        std::vector<char*> envp;
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);

        int keys[2] = {-1, -1};
        if (keysFromAPipe && ::pipe(keys) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, keysFromAPipe ? keys[0] : pty.slave(), 0);
        posix_spawn_file_actions_adddup2(&actions, pty.slave(), 1);
        posix_spawn_file_actions_adddup2(&actions, pty.slave(), 2);
        if (keysFromAPipe) {
            posix_spawn_file_actions_addclose(&actions, keys[0]);
            posix_spawn_file_actions_addclose(&actions, keys[1]);
        }
        char program[] = CIRCUITI_PROGRAM;
        char* argv[] = {program, nullptr};
        if (posix_spawn(&pid_, program, &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (keysFromAPipe) {
            ::close(keys[0]);
            keysPipe_ = keys[1];
        }
    }
    ~DumbTerminalRun() {
        if (keysPipe_ >= 0) ::close(keysPipe_);
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    DumbTerminalRun(const DumbTerminalRun&) = delete;
    DumbTerminalRun& operator=(const DumbTerminalRun&) = delete;

    bool started() const { return pid_ > 0; }
    int pid() const { return pid_; }

    // Everything the terminal has shown so far: the program's bytes and the echo.
    const std::string& shown() {
        shown_ += pty_.sent(20);
        return shown_;
    }
    bool waitFor(const std::string& text, std::chrono::milliseconds timeout = 10s) {
        if (!waitUntil([&] { return shown().find(text, searchedUpTo_) != std::string::npos; },
                       timeout))
            return false;
        searchedUpTo_ = shown_.find(text, searchedUpTo_) + text.size();
        return true;
    }
    // A line as the user types it: the characters, then Enter.
    void typeLine(const std::string& line) const { pty_.type(line + "\r"); }
    void sendKeys(const std::string& keys) const {
        [[maybe_unused]] const ssize_t n = ::write(keysPipe_, keys.data(), keys.size());
        ::close(keysPipe_);
        keysPipe_ = -1;
    }

    std::optional<int> waitForExit(std::chrono::milliseconds timeout) {
        waitUntil(
            [&] {
                int waited = 0;
                if (!status_ && ::waitpid(pid_, &waited, WNOHANG) == pid_)
                    status_ = WIFEXITED(waited) ? WEXITSTATUS(waited) : 128 + WTERMSIG(waited);
                shown();
                return status_.has_value();
            },
            timeout);
        return status_;
    }

  private:
    const PseudoTerminal& pty_;
    pid_t pid_ = -1;
    mutable int keysPipe_ = -1;
    std::optional<int> status_;
    std::string shown_;
    std::size_t searchedUpTo_ = 0;
};

// The lines of what the terminal showed, CR LF taken as the line end and blanks at the
// ends of lines dropped.
std::vector<std::string> linesShown(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : bytes) {
        if (c == '\r') continue;
        if (c != '\n') {
            line += c;
            continue;
        }
        lines.push_back(testing_support::trimmed(line));
        line.clear();
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// One forged-iron column of 1 m and 1 m^2, FMMA 400, from 1.0 T: the question that
// each answer waits for, as it ends on the terminal (the marker's blank included).
struct Answer {
    const char* question;
    const char* typed;
};
const Answer SESSION[] = {
    {"PER AVVIARE L'ELABORAZIONE PREMERE IL TASTO INVIO ", ""},
    {"CON 0 < NC <= 10 :\r\n? ", "1"},
    {" 7 - ARIA\r\n\r\n? ", "1"},
    {"DELLA COLONNA   1  :\r\n? ", "1"},
    {"DELLA COLONNA  1  :\r\n? ", "1"},
    {"MAGGIORE DI 0 :\r\n? ", "400"},
    {"CHE NON SIA UN  TRAFERRO :\r\n? ", "1"},
    {"PRESCELTA,IN TESLA :\r\n? ", "1.0"},
    {"ALTRIMENTI UN ALTRO TASTO : ? ", "W"},
};

// vt52 has cursor addressing, but in characters (ESC Y row+32 column+32), which the
// program does not send: it gets the plain lines as dumb does, not ANSI sequences.
class WithoutAddressing : public ::testing::TestWithParam<const char*> {};

TEST_P(WithoutAddressing, AWholeSessionInPlainLinesWithoutOneEscapeByte) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.open());
    DumbTerminalRun run(pty, false, GetParam());
    ASSERT_TRUE(run.started());
    for (const Answer& answer : SESSION) {
        ASSERT_TRUE(run.waitFor(answer.question))
            << "waiting for \"" << answer.question << "\" in\n"
            << run.shown();
        run.typeLine(answer.typed);
    }
    ASSERT_EQ(run.waitForExit(10s), 0) << run.shown();
    const std::string shown = run.shown();
    EXPECT_EQ(shown.find('\x1b'), std::string::npos) << "no escape sequence, no cursor question";
    EXPECT_EQ(timesIn(shown, "? 400"), 1) << "the answer once: the terminal's echo\n" << shown;

    const std::vector<std::string> lines = linesShown(shown);
    ASSERT_GT(lines.size(), 30u) << shown;
    EXPECT_EQ(lines[0], "                      RISOLUZIONE CIRCUITI MAGNETICI");
    const std::vector<std::string> ending = {
        " 1       FERRO FUCINATO                          0.100E+01      0.400E+03",
        "FMMA =  400  (As) ;    FMMC = 0.400E+03 (As) ;    FLUSSO = 0.100E+01 (Weber)",
        "",
        "SE VUOI USCIRE PREMI W , ALTRIMENTI UN ALTRO TASTO : ? W",
    };
    const std::vector<std::string> last(lines.end() - static_cast<std::ptrdiff_t>(ending.size()),
                                        lines.end());
    EXPECT_EQ(last, ending) << shown;
}

INSTANTIATE_TEST_SUITE_P(DumbTerminal, WithoutAddressing, ::testing::Values("dumb", "vt52"));

TEST(DumbTerminal, AnInterruptFromOutsideEndsTheRunAtOnce) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.open());
    DumbTerminalRun run(pty);
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.waitFor(SESSION[0].question)) << run.shown();
    ::kill(run.pid(), SIGINT);
    ASSERT_TRUE(run.waitFor("*Interruzione*\r\nPremere un tasto per tornare al sistema"))
        << "without a line typed first\n"
        << run.shown();
    EXPECT_NE(run.shown().find("INVIO *Interruzione*\r\n"), std::string::npos)
        << "right after the prompt's blank";
    // the closing pause drops what comes too early
    EXPECT_TRUE(waitUntil([&] {
        run.typeLine("");
        return run.waitForExit(250ms).has_value();
    }));
    EXPECT_EQ(run.waitForExit(0ms), 0) << run.shown();
    EXPECT_EQ(run.shown().find('\x1b'), std::string::npos) << run.shown();
}

// The keys from the terminal end in the middle of the session (Ctrl+D on an empty line
// of the terminal's line input): the user ended the run, which is no scripted run that
// fell short, so the status stays 0 and nothing is said on standard error.
TEST(DumbTerminal, TheTerminalsEndOfInputMidSessionEndsWithStatusZero) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.open());
    DumbTerminalRun run(pty);
    ASSERT_TRUE(run.started());
    for (const Answer& answer : {SESSION[0], SESSION[1]}) {
        ASSERT_TRUE(run.waitFor(answer.question)) << run.shown();
        run.typeLine(answer.typed);
    }
    ASSERT_TRUE(run.waitFor(SESSION[2].question)) << run.shown();
    pty.type("\x04");
    EXPECT_EQ(run.waitForExit(10s), 0) << run.shown();
    EXPECT_EQ(run.shown().find("the input ended"), std::string::npos) << run.shown();
}

TEST(DumbTerminal, KeysFromAPipeGiveTheTranscriptWithTheAnswers) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.open());
    DumbTerminalRun run(pty, true);
    ASSERT_TRUE(run.started());
    std::string keys;
    for (const Answer& answer : SESSION) keys += std::string(answer.typed) + "\n";
    run.sendKeys(keys);
    ASSERT_EQ(run.waitForExit(10s), 0) << run.shown();
    const std::string shown = run.shown();
    EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
    EXPECT_EQ(timesIn(shown, "? 400\r\n"), 1) << shown;
    EXPECT_NE(shown.find("SE VUOI USCIRE PREMI W , ALTRIMENTI UN ALTRO TASTO : ? W\r\n"),
              std::string::npos)
        << shown;
}

// A terminal that refuses the program its modes: the program's process group is in the
// background of the terminal it runs on, and orphaned, so that every change of modes
// fails (and every read). The terminal keeps its own line input and echo, and the
// program must not draw over them: it writes the plain transcript, as on dumb.
TEST(ModesRefused, TheTerminalGetsThePlainTranscriptNotADrawing) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.open());
    termios modes{};
    ASSERT_EQ(::tcgetattr(pty.slave(), &modes), 0);
    modes.c_lflag &= ~static_cast<tcflag_t>(TOSTOP);  // writes from the background go out
    ASSERT_EQ(::tcsetattr(pty.slave(), TCSANOW, &modes), 0);

    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::string(*entry).rfind("TERM=", 0) != 0) environment.emplace_back(*entry);
    }
    environment.emplace_back("TERM=xterm-256color");
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    char program[] = CIRCUITI_PROGRAM;
    char* argv[] = {program, nullptr};
    int programPid[2];
    ASSERT_EQ(::pipe(programPid), 0);

    // The session's leader holds the terminal; the program's group has no parent in the
    // session once the process between them has gone.
    const pid_t leader = ::fork();
    ASSERT_GE(leader, 0);
    if (leader == 0) {
        ::setsid();
        if (::ioctl(pty.slave(), TIOCSCTTY, 0) != 0) ::_exit(1);
        const pid_t middle = ::fork();
        if (middle == 0) {
            const pid_t parent = ::getpid();
            const pid_t run = ::fork();
            if (run == 0) {
                ::setpgid(0, 0);
                waitUntil([parent] { return ::getppid() != parent; });
                ::signal(SIGTTOU, SIG_DFL);
                ::signal(SIGTTIN, SIG_DFL);
                for (int fd = 0; fd < 3; ++fd) ::dup2(pty.slave(), fd);
                ::execve(program, argv, envp.data());
                ::_exit(127);
            }
            [[maybe_unused]] const ssize_t n = ::write(programPid[1], &run, sizeof run);
            ::_exit(0);
        }
        ::waitpid(middle, nullptr, 0);
        for (;;) ::pause();
    }
    pid_t run = -1;
    ASSERT_EQ(::read(programPid[0], &run, sizeof run), static_cast<ssize_t>(sizeof run));
    ::close(programPid[0]);
    ::close(programPid[1]);

    std::string shown;
    waitUntil(
        [&] {
            shown += pty.sent(50);
            return shown.find("RISOLUZIONE CIRCUITI MAGNETICI") != std::string::npos;
        },
        5s);
    shown += pty.sent(300);  // and whatever the program sends right after
    ::kill(run, SIGKILL);
    ::kill(leader, SIGKILL);
    ::waitpid(leader, nullptr, 0);

    EXPECT_NE(shown.find("RISOLUZIONE CIRCUITI MAGNETICI"), std::string::npos) << shown;
    EXPECT_EQ(shown.find('\x1b'), std::string::npos) << "no drawing, no cursor question\n" << shown;
}

}  // namespace
}  // namespace app
